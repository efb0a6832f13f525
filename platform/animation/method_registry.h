// Methods called by name from data: animation events and other data-wired calls name a method and give one
// argument. A class lists the methods that data may call, in its own .cpp file:
//
//     PLAT_METHOD(BookCover, OnOpened);    // void OnOpened() or one of the argument types below
#pragma once

#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>

#include "platform/core/object.h"

namespace plat {

// The argument that data gives with the call: none, an int, a float, a string or an object.
using MethodArgument = std::variant<std::monostate, int, float, std::string, Ref<Object>>;

class MethodRegistry {
  public:
    // The member pointer, kept as bytes; the invoker copies it back into its own type.
    using MethodBytes = std::array<unsigned char, 16>;
    using Invoker = void (*)(Object& self, const void* method, const MethodArgument& argument);

    // Calls the named method of the object's class or a base of it. Returns false when none is listed.
    static bool Invoke(Object& target, std::string_view name, const MethodArgument& argument = {});
    static bool Has(const Object& target, std::string_view name);

    // Engine side: the macro's registration.
    template <class T, class C, class R, class... A>
        requires std::is_base_of_v<C, T>
    static bool Add(std::string_view name, R (C::*method)(A...)) {
        static_assert(sizeof...(A) <= 1, "data calls pass at most one argument");
        using M = decltype(method);
        static_assert(std::is_trivially_copyable_v<M> && sizeof(M) <= sizeof(MethodBytes));
        MethodBytes bytes{};
        std::memcpy(bytes.data(), &method, sizeof(M));
        return AddEntry(typeid(T), std::string(name), bytes, &CallWith<T, C, R, A...>,
                        [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; });
    }

  private:
    template <class T, class C, class R, class... A>
    static void CallWith(Object& self, const void* stored, const MethodArgument& argument) {
        R (C::*method)(A...);
        std::memcpy(&method, stored, sizeof(method));
        T& target = dynamic_cast<T&>(self);
        if constexpr (sizeof...(A) == 0) {
            (target.*method)();
        } else {
            (target.*method)(Convert<std::decay_t<A>...>(argument));
        }
    }

    // Converts the data's argument to what the method takes; a missing or other argument gives the default.
    template <class A>
    static A Convert(const MethodArgument& argument) {
        if constexpr (std::is_same_v<A, int>) {
            if (auto* f = std::get_if<float>(&argument)) return static_cast<int>(*f);
            if (auto* i = std::get_if<int>(&argument)) return *i;
            return 0;
        } else if constexpr (std::is_same_v<A, float>) {
            if (auto* i = std::get_if<int>(&argument)) return static_cast<float>(*i);
            if (auto* f = std::get_if<float>(&argument)) return *f;
            return 0.0f;
        } else if constexpr (std::is_same_v<A, std::string> || std::is_same_v<A, std::string_view>) {
            if (auto* s = std::get_if<std::string>(&argument)) return A(*s);
            return A();
        } else if constexpr (std::is_same_v<A, Ref<Object>>) {
            if (auto* o = std::get_if<Ref<Object>>(&argument)) return *o;
            return A();
        } else {
            static_assert(sizeof(A) == 0, "data calls take int, float, string or Ref<Object>");
        }
    }

    static bool AddEntry(std::type_index type, std::string name, const MethodBytes& method, Invoker invoker,
                         bool (*accepts)(const Object&));
};

}  // namespace plat

#define PLAT_METHOD(Type, Method)                                               \
    [[maybe_unused]] static const bool PLAT_METHOD_CAT(platMethod_, __LINE__) = \
        ::plat::MethodRegistry::Add<Type>(#Method, &Type::Method)
#define PLAT_METHOD_CAT_(a, b) a##b
#define PLAT_METHOD_CAT(a, b) PLAT_METHOD_CAT_(a, b)
