/*
 * Formats nothing itself: it prefixes the text, stores it in one reused exception object and logs
 * that.
 */
#include "framework/backend/analytics/error_analytics.h"

#include "framework/core/log.h"

namespace Harrowdel {

namespace {
UAError& SharedError() {
    // Built on first use; each report overwrites its text.
    static UAError error;
    return error;
}
}  // namespace

const UAError& ErrorAnalytics::Shared() {
    return SharedError();
}

void ErrorAnalytics::Report(const std::string& message) {
    UAError& error = SharedError();
    error.msg = "ERROR: " + message;
    kestrel::debug::Log::Exception(error);
}

}  // namespace Harrowdel
