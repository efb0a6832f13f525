// Readable names of C++ types, for logs and the type registry.
#pragma once

#include <string>
#include <typeinfo>

namespace plat {

// The demangled, namespace-qualified name of a type ("plat::Object").
std::string TypeName(const std::type_info& type);

// The name without namespaces or template arguments ("Object").
std::string ShortTypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
    return TypeName(typeid(T));
}

}  // namespace plat
