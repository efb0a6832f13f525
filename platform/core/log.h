// Logging: one sink for the whole process, with levels; tests and the driver fail on unexpected errors.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace plat {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

struct LogRecord {
    LogLevel level;
    std::string message;
};

// Writes a record to every sink. Standard error is the default sink; Info and above are shown.
void WriteLog(LogLevel level, std::string message);

// Formats and writes; the message is built only when the level is shown.
template <class... Args>
void Log(LogLevel level, fmt::format_string<Args...> format, Args&&... args) {
    WriteLog(level, fmt::format(format, std::forward<Args>(args)...));
}

// The count of errors logged since the process started (or since ResetErrorCount).
int LoggedErrorCount();
void ResetErrorCount();

// Sets the lowest level written to standard error.
void SetLogLevel(LogLevel level);

// Adds a sink that sees every record; returns an id for RemoveLogSink.
int AddLogSink(std::function<void(const LogRecord&)> sink);
void RemoveLogSink(int id);

// While alive, errors whose message contains the text are expected: they are written as warnings and not counted.
class ExpectLoggedError {
  public:
    explicit ExpectLoggedError(std::string text);
    ~ExpectLoggedError();
    ExpectLoggedError(const ExpectLoggedError&) = delete;
    ExpectLoggedError& operator=(const ExpectLoggedError&) = delete;
    // How many matching errors were seen.
    int Seen() const;

  private:
    int id_;
};

}  // namespace plat
