#include "platform/core/promise.h"

namespace plat {

std::string Error::What() const {
    if (!exception_) return "";
    try {
        std::rethrow_exception(exception_);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

void Error::Rethrow() const {
    if (!exception_) throw std::logic_error("no exception to rethrow");
    std::rethrow_exception(exception_);
}

}  // namespace plat
