/*
 * Checks messages against one threshold shared by the whole process and hands those that pass to
 * the platform log.
 */
#include "framework/core/log.h"

#include <atomic>

#include "platform/core/type_name.h"

namespace kestrel::debug {

namespace {
// Relaxed access suffices because the level guards no other data.
std::atomic<Log::Level> threshold{Log::Level::Debug};
}  // namespace

Log::Level Log::LogLevel() {
    return threshold.load(std::memory_order_relaxed);
}

void Log::SetLogLevel(Level level) {
    threshold.store(level, std::memory_order_relaxed);
}

void Log::Write(Level level, const std::string& message) {
    // The plain helpers arrive here unchecked; at threshold Warning (2), Info (1) stops and Error
    // (3) passes.
    if (!Passes(level)) return;
    switch (level) {
        case Level::Debug:
            plat::WriteLog(plat::LogLevel::Debug, message);
            break;
        case Level::Info:
            plat::WriteLog(plat::LogLevel::Info, message);
            break;
        case Level::Warning:
            plat::WriteLog(plat::LogLevel::Warning, message);
            break;
        case Level::Error:
            plat::WriteLog(plat::LogLevel::Error, message);
            break;
    }
}

void Log::Exception(const std::exception& exception) {
    // Through the reference, typeid yields the thrown object's dynamic type, not std::exception.
    plat::WriteLog(plat::LogLevel::Error,
                   fmt::format("{}: {}", plat::ShortTypeName(typeid(exception)), exception.what()));
}

void Log::Exception(const std::exception_ptr& exception) {
    // Rethrowing a null pointer is undefined behaviour.
    if (!exception) return;
    try {
        // Rethrowing recovers the object's type; a thrown int, for example, reaches the last
        // handler.
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        Exception(e);
    } catch (...) {
        plat::WriteLog(plat::LogLevel::Error, "an exception of unknown type");
    }
}

}  // namespace kestrel::debug
