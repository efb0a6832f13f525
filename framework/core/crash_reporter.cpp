#include "framework/core/crash_reporter.h"

#include <regex>

#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace kestrel::debug {

PLAT_REGISTER(CrashReporter, plat::Component);
PLAT_REGISTER(DebugOnly, plat::Component);

bool CrashReporter::SkipNextException = false;

namespace {

CrashReporter* instance = nullptr;

const char* TypeName(LogType type) {
    switch (type) {
        case LogType::Error:
            return "Error";
        case LogType::Assert:
            return "Assert";
        case LogType::Warning:
            return "Warning";
        case LogType::Log:
            return "Log";
        case LogType::Exception:
            return "Exception";
    }
    return "Log";
}

}  // namespace

CrashReporter* CrashReporter::Instance() {
    return instance;
}

void CrashReporter::Awake() {
    if (instance && instance != this) {
        DestroyImmediate();
        return;
    }
    instance = this;
}

void CrashReporter::OnEnable() {
#ifndef NDEBUG
    if (instance != this || sink_ >= 0) return;
    plat::Ref<CrashReporter> self(this);
    sink_ = plat::AddLogSink([self](const plat::LogRecord& record) {
        if (!self.IsReadable() || record.level != plat::LogLevel::Error) return;
        // Exceptions reach the log as errors that name their type; tell them apart by that.
        bool exception = record.message.find("threw") != std::string::npos;
        self->HandleLog(record.message, "", exception ? LogType::Exception : LogType::Error);
    });
#endif
}

void CrashReporter::OnDisable() {
    if (sink_ >= 0) plat::RemoveLogSink(sink_);
    sink_ = -1;
}

void CrashReporter::OnDestroy() {
    OnDisable();
    if (instance == this) instance = nullptr;
}

void CrashReporter::HandleLog(const std::string& message, const std::string& stacktrace, LogType type) {
    bool severe = type == LogType::Exception;
    if (severe && SkipNextException) {
        SkipNextException = false;
        return;
    }
    if (type == LogType::Warning || type == LogType::Log) return;
    if (type == LogType::Assert) severe = true;
    if (type == LogType::Error && !reportErrors) return;
    if (IsShowing() && !(severe && type_ == LogType::Error)) return;
    for (const std::string& pattern : filters)
        if (std::regex_search(message, std::regex(pattern))) return;
    message_ = message;
    stacktrace_ = stacktrace;
    type_ = type;
    if (reportTarget_ && !hasReported_) {
        hasReported_ = true;
        reportTarget_(message + "\n" + stacktrace);
    }
    if (severe && plat::Engine::Exists()) plat::Engine::Current().Time().SetTimeScale(0.0f);
}

void CrashReporter::Close() {
    if (type_ == LogType::Assert || type_ == LogType::Exception) return;
    message_.clear();
    stacktrace_.clear();
}

std::string CrashReporter::ReportText() const {
    return fmt::format("<b>TYPE:</b>\n{}\n\n<b>MESSAGE:</b>\n{}\n\n<b>STACKTRACE:</b>\n{}", TypeName(type_), message_,
                       stacktrace_);
}

void DebugOnly::Awake() {
#ifdef NDEBUG
    plat::Log(plat::LogLevel::Error, "DebugOnly: {} should not exist in a release build.", GameObject().Name());
    GameObject().Destroy();
#endif
}

}  // namespace kestrel::debug
