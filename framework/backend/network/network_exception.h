// The failures that travel through the promises of requests: a failed request with its HTTP status (0 when no answer
// arrived), a maintenance break, and an answer 429 with the seconds to wait.
#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <string>

namespace kestrel::network {

// The standard name of an HTTP status ("NotFound" for 404), or its number when it has none.
std::string HttpStatusName(int statusCode);

class NetworkException : public std::exception {
  public:
    explicit NetworkException(int statusCode);
    explicit NetworkException(std::string error);
    NetworkException(int statusCode, const std::string& error);

    int StatusCode() const { return statusCode_; }
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    int statusCode_ = 0;
    std::string message_;
};

// A maintenance break announced by the server; always status 503, whatever the server answered.
class MaintenanceBreakException : public NetworkException {
  public:
    MaintenanceBreakException(const std::string& error, std::int64_t now, std::int64_t end);

    std::int64_t Now() const { return now_; }
    std::int64_t End() const { return end_; }
    // The time left, end less now.
    std::chrono::milliseconds TimeSpan() const { return std::chrono::milliseconds(end_ - now_); }
    // The time left for a player: "1 hour", "3 hours" (at most 4), "20 minutes" or "a moment".
    std::string Duration() const;

  private:
    std::int64_t now_;
    std::int64_t end_;
};

// An answer 429: the server asks to wait this many seconds. Not a NetworkException.
class TooManyRequestsException : public std::exception {
  public:
    static constexpr int Code = 429;

    explicit TooManyRequestsException(int retryAfter);
    int RetryAfter() const { return retryAfter_; }
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    int retryAfter_;
    std::string message_;
};

}  // namespace kestrel::network
