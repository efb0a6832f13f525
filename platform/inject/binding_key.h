// Binding keys: the injected type and an optional name, which is text, an enum value, a type or one object.
#pragma once

#include <any>
#include <compare>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "platform/core/object.h"

namespace plat {

// Objects and interfaces are handed out as Ref<T>; every other type is handed out as a value (a Provider, a
// shared record, a number).
template <class T>
inline constexpr bool kInjectedByRef = std::is_class_v<T> && (std::is_base_of_v<Object, T> || std::is_polymorphic_v<T>);

template <class T>
using Injected = std::conditional_t<kInjectedByRef<T>, Ref<T>, T>;

namespace detail {
// Whether a member holds a Ref, decided while T may still be incomplete (a class that injects itself or a class
// declared later): such a T can only be a class handled by Ref.
template <class T>
constexpr bool HeldByRef() {
    if constexpr (requires { sizeof(T); }) {
        return kInjectedByRef<T>;
    } else {
        return true;
    }
}
}  // namespace detail

// The name of a binding. Two names are equal when they are of one kind and hold equal values; an enum value is
// told apart by its type, so FaceType 1 and DiceType 1 are different names.
class BindingName {
  public:
    enum class Kind : std::uint8_t { None, Text, Enum, Type, Identity };

    BindingName() = default;
    BindingName(const char* text) : BindingName(std::string(text)) {}
    BindingName(std::string_view text) : BindingName(std::string(text)) {}
    BindingName(std::string text) : kind_(text.empty() ? Kind::None : Kind::Text), text_(std::move(text)) {}
    template <class E>
        requires std::is_enum_v<E>
    BindingName(E value) : kind_(Kind::Enum), type_(typeid(E)), number_(static_cast<std::int64_t>(value)) {}
    BindingName(std::type_index type) : kind_(Kind::Type), type_(type) {}
    // A name that is one particular object, by identity.
    template <class T>
    BindingName(const Ref<T>& object) : kind_(Kind::Identity), identity_(object.Identity()) {}

    // A name that is the type T.
    template <class T>
    static BindingName Of() {
        return BindingName(std::type_index(typeid(T)));
    }
    // A name that is the run-time class of an object.
    static BindingName ClassOf(const Object& object) { return BindingName(std::type_index(typeid(object))); }

    Kind NameKind() const { return kind_; }
    bool IsEmpty() const { return kind_ == Kind::None; }
    const std::string& Text() const { return text_; }
    // For logs and errors: "\"Music\"", "FaceType Sword", "type Dice", "object 0x...".
    std::string Describe() const;

    auto operator<=>(const BindingName& other) const {
        return std::tie(kind_, text_, type_, number_, identity_) <=>
               std::tie(other.kind_, other.text_, other.type_, other.number_, other.identity_);
    }
    bool operator==(const BindingName& other) const = default;

  private:
    Kind kind_ = Kind::None;
    std::string text_;
    std::type_index type_ = typeid(void);
    std::int64_t number_ = 0;
    const void* identity_ = nullptr;
};

struct BindingKey {
    std::type_index type = typeid(void);
    BindingName name;

    auto operator<=>(const BindingKey& other) const = default;
    bool operator==(const BindingKey& other) const = default;
    // "plat::IAudio named \"Music\"".
    std::string Describe() const;
};

// What a binding hands out: an object, or a value of the key's type.
struct Resolved {
    Ref<Object> object;
    std::any value;
};

}  // namespace plat
