/*
 * Builds the texts and status codes of the failures that requests report. Messages are composed in
 * the constructors and stored, because what() hands out a pointer into the exception's own string.
 * HttpStatusName supplies the readable status within them, and a maintenance break also words its
 * remaining time for players.
 */
#include "framework/backend/network/network_exception.h"

#include <fmt/format.h>

#include <algorithm>

namespace kestrel::network {

std::string HttpStatusName(int statusCode) {
    switch (statusCode) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 202:
            return "Accepted";
        case 204:
            return "NoContent";
        case 301:
            return "MovedPermanently";
        case 302:
            return "Found";
        case 304:
            return "NotModified";
        case 400:
            return "BadRequest";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "NotFound";
        case 408:
            return "RequestTimeout";
        case 409:
            return "Conflict";
        case 412:
            return "PreconditionFailed";
        case 413:
            return "RequestEntityTooLarge";
        case 429:
            return "TooManyRequests";
        case 500:
            return "InternalServerError";
        case 502:
            return "BadGateway";
        case 503:
            return "ServiceUnavailable";
        case 504:
            return "GatewayTimeout";
        default:
            // A status without a name here keeps its digits, so 418 gives "418" and 0 gives "0".
            return std::to_string(statusCode);
    }
}

NetworkException::NetworkException(int statusCode)
    : statusCode_(statusCode), message_(fmt::format("Network error (statusCode: {})", HttpStatusName(statusCode))) {}

NetworkException::NetworkException(std::string error) : statusCode_(0), message_(std::move(error)) {}

// Delegates first, so an empty error keeps the general message. With 404 and "No such club" the
// text becomes "No such club (statusCode: NotFound)".
NetworkException::NetworkException(int statusCode, const std::string& error) : NetworkException(statusCode) {
    if (!error.empty()) message_ = fmt::format("{} (statusCode: {})", error, HttpStatusName(statusCode));
}

MaintenanceBreakException::MaintenanceBreakException(const std::string& error, std::int64_t now, std::int64_t end)
    : NetworkException(503, error), now_(now), end_(end) {}

std::string MaintenanceBreakException::Duration() const {
    std::int64_t diff = end_ - now_;
    // Times are in milliseconds. Whole hours are rounded down and capped, so 2 h 50 min reads "2
    // hours" and 9 h reads "4 hours".
    std::int64_t hours = std::min<std::int64_t>(diff / 3'600'000, 4);
    if (diff > 0 && hours >= 1) return fmt::format("{} {}", hours, hours == 1 ? "hour" : "hours");
    // Below an hour the time is rounded down to tens of minutes: 25 minutes is 1,500,000, which
    // gives 2 * 10 = "20 minutes". Under ten minutes, or once the end has passed, the text is "a
    // moment".
    if (diff >= 600'000) return fmt::format("{} minutes", diff / 600'000 * 10);
    return "a moment";
}

TooManyRequestsException::TooManyRequestsException(int retryAfter)
    : retryAfter_(retryAfter), message_(fmt::format("Too many requests (retryAfter: {})", retryAfter)) {}

}  // namespace kestrel::network
