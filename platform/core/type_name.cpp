#include "platform/core/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace plat {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string ShortTypeName(const std::type_info& type) {
    std::string full = TypeName(type);
    std::string_view view(full);
    if (auto angle = view.find('<'); angle != std::string_view::npos) view = view.substr(0, angle);
    if (auto colon = view.rfind("::"); colon != std::string_view::npos) view = view.substr(colon + 2);
    return std::string(view);
}

}  // namespace plat
