// The error reporter: an error text becomes an exception written to the engine's log, never thrown.
#pragma once

#include <fmt/format.h>

#include <stdexcept>
#include <string>

namespace Harrowdel {

// The reported error; its message is the report's text.
class UAError : public std::exception {
  public:
    const char* what() const noexcept override { return msg.c_str(); }
    const std::string& Message() const { return msg; }
    std::string ToString() const { return msg; }
    std::string msg;
};

class ErrorAnalytics {
  public:
    // Logs "ERROR: " and the formatted message as an exception; a bad format logs the raw text.
    template <class... Args>
    static void Send(fmt::format_string<Args...> message, Args&&... args) {
        Report(fmt::format(message, std::forward<Args>(args)...));
    }
    static void Report(const std::string& message);
    // The one exception object shared by every report.
    static const UAError& Shared();
};

}  // namespace Harrowdel
