// Bit masks over integers and flag enums, a text digest, and queries over the registered types.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/codec.h"
#include "platform/core/reflect.h"

namespace kestrel::util {

namespace BitMaskUtil {
template <class T>
    requires std::is_integral_v<T> || std::is_enum_v<T>
constexpr std::int32_t Bits(T value) {
    return static_cast<std::int32_t>(value);
}
// Every bit of value is in mask; 0 is always contained.
template <class T>
constexpr bool MaskContains(T mask, T value) {
    return (Bits(value) & ~Bits(mask)) == 0;
}
template <class T>
constexpr bool MaskContainsAny(T mask, T value) {
    return (Bits(mask) & Bits(value)) != 0;
}
template <class T>
constexpr T Add(T mask, T value) {
    return static_cast<T>(Bits(mask) | Bits(value));
}
template <class T>
constexpr T Remove(T mask, T value) {
    return static_cast<T>(Bits(mask) & ~Bits(value));
}
}  // namespace BitMaskUtil

namespace Checksum {
// The Base64 text of the SHA-256 digest of the text's bytes: 44 characters.
std::string ForString(std::string_view data);
}  // namespace Checksum

// The known types are the registered ones.
namespace TypeUtil {
void IterateTypes(const std::function<void(const plat::TypeInfo&)>& callback);
// The registered types that are T or derive from it.
template <class T>
void IterateTypes(const std::function<void(const plat::TypeInfo&)>& callback) {
    const plat::TypeInfo* base = plat::TypeOf<T>();
    if (!base) return;
    IterateTypes([&](const plat::TypeInfo& type) {
        if (type.IsA(*base)) callback(type);
    });
}
void GetTypes(std::vector<const plat::TypeInfo*>& result,
              const std::function<bool(const plat::TypeInfo&)>& predicate = nullptr);
template <class T>
void GetTypes(std::vector<const plat::TypeInfo*>& result,
              const std::function<bool(const plat::TypeInfo&)>& predicate = nullptr) {
    result.clear();
    IterateTypes<T>([&](const plat::TypeInfo& type) {
        if (!predicate || predicate(type)) result.push_back(&type);
    });
}
// The named values of an enum that registered its names; empty for one that did not.
template <class T>
    requires std::is_enum_v<T>
const std::vector<T>& GetEnumMembers() {
    static const std::vector<T> members = [] {
        std::vector<T> values;
        if (auto* names = plat::EnumNames(typeid(T)))
            for (auto& [name, number] : *names) values.push_back(static_cast<T>(number));
        return values;
    }();
    return members;
}
}  // namespace TypeUtil

}  // namespace kestrel::util
