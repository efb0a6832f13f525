// The framework's logging facade: four levels under one threshold, forwarded to the platform log. Messages start
// with the writer's class name in brackets: "[CoroutineStarter] Unable to start coroutine."
#pragma once

#include <fmt/format.h>

#include <exception>
#include <stdexcept>
#include <string>

#include "platform/core/log.h"

namespace kestrel::debug {

// The exception of the framework's own assertions.
class AssertException : public std::exception {
  public:
    AssertException() = default;
    explicit AssertException(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.empty() ? "assertion failed" : message_.c_str(); }

  private:
    std::string message_;
};

class Log {
  public:
    enum class Level { Debug = 0, Info = 1, Warning = 2, Error = 3 };

    // Messages below the threshold are dropped; it starts at Debug, so every level passes.
    static Level LogLevel();
    static void SetLogLevel(Level level);

    static void Debug(const std::string& message) { Write(Level::Debug, message); }
    static void Info(const std::string& message) { Write(Level::Info, message); }
    static void Warning(const std::string& message) { Write(Level::Warning, message); }
    static void Error(const std::string& message) { Write(Level::Error, message); }

    // The message is built only when its level passes the threshold.
    template <class... Args>
    static void DebugFormat(fmt::format_string<Args...> format, Args&&... args) {
        if (Passes(Level::Debug)) Write(Level::Debug, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void InfoFormat(fmt::format_string<Args...> format, Args&&... args) {
        if (Passes(Level::Info)) Write(Level::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void WarningFormat(fmt::format_string<Args...> format, Args&&... args) {
        if (Passes(Level::Warning)) Write(Level::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void ErrorFormat(fmt::format_string<Args...> format, Args&&... args) {
        if (Passes(Level::Error)) Write(Level::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    // Always written, whatever the threshold, as an error with the exception's message.
    static void Exception(const std::exception& exception);
    static void Exception(const std::exception_ptr& exception);

  private:
    static bool Passes(Level level) { return level >= LogLevel(); }
    static void Write(Level level, const std::string& message);
};

}  // namespace kestrel::debug
