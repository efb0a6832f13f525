#include "platform/core/log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace plat {
namespace {

struct Expectation {
    std::string text;
    int seen = 0;
};

struct LogState {
    std::mutex mutex;
    LogLevel shown = LogLevel::Info;
    int errors = 0;
    int nextId = 1;
    std::map<int, std::function<void(const LogRecord&)>> sinks;
    std::map<int, Expectation> expected;
};

LogState& State() {
    static LogState* state = new LogState;  // used from destructors of statics too
    return *state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void WriteLog(LogLevel level, std::string message) {
    LogState& state = State();
    std::map<int, std::function<void(const LogRecord&)>> sinks;
    {
        std::lock_guard lock(state.mutex);
        if (level == LogLevel::Error) {
            bool expected = false;
            for (auto& [id, expectation] : state.expected) {
                if (message.find(expectation.text) != std::string::npos) {
                    ++expectation.seen;
                    expected = true;
                }
            }
            if (expected) {
                level = LogLevel::Warning;
            } else {
                ++state.errors;
            }
        }
        if (level >= state.shown) std::fprintf(stderr, "[%s] %s\n", LevelName(level), message.c_str());
        sinks = state.sinks;
    }
    LogRecord record{level, std::move(message)};
    for (auto& [id, sink] : sinks) sink(record);
}

int LoggedErrorCount() {
    std::lock_guard lock(State().mutex);
    return State().errors;
}

void ResetErrorCount() {
    std::lock_guard lock(State().mutex);
    State().errors = 0;
}

void SetLogLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().shown = level;
}

int AddLogSink(std::function<void(const LogRecord&)> sink) {
    std::lock_guard lock(State().mutex);
    int id = State().nextId++;
    State().sinks[id] = std::move(sink);
    return id;
}

void RemoveLogSink(int id) {
    std::lock_guard lock(State().mutex);
    State().sinks.erase(id);
}

ExpectLoggedError::ExpectLoggedError(std::string text) {
    std::lock_guard lock(State().mutex);
    id_ = State().nextId++;
    State().expected[id_] = Expectation{std::move(text), 0};
}

ExpectLoggedError::~ExpectLoggedError() {
    std::lock_guard lock(State().mutex);
    State().expected.erase(id_);
}

int ExpectLoggedError::Seen() const {
    std::lock_guard lock(State().mutex);
    return State().expected[id_].seen;
}

}  // namespace plat
