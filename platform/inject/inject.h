// Injected members. An Object declares what it needs and nothing else:
//
//     struct HudMediator : plat::Mediator<HudView> {
//         plat::Inject<IAudioPlayer> audio;
//         plat::Inject<IPromise<>> start{"StartPromise"};
//         plat::InjectOptional<ITutorial> tutorial;          // stays empty when unbound
//         plat::Inject<plat::Provider<IResourcePanel>> panel; // a value: a function called when needed
//     };
//
// The members file themselves with their object while plat::New makes it, and the binder fills them when it injects
// the object. Objects are Ref<T>; any other type is held by value.
#pragma once

#include <optional>
#include <type_traits>
#include <utility>

#include "platform/inject/injection_binder.h"

namespace plat {

// A member that the binder fills with the instance of its key.
template <class T>
class Inject : public InjectMember {
    static constexpr bool kByRef = detail::HeldByRef<T>();
    using Held = std::conditional_t<kByRef, Ref<T>, T>;
    using Storage = std::conditional_t<kByRef, Ref<T>, std::optional<T>>;

  public:
    Inject() { detail::RegisterInjectSlot(this); }
    // A member of a named binding: a text, an enum value, or BindingName::Of<Type>().
    Inject(BindingName name, bool optional = false) : name_(std::move(name)), optional_(optional) {
        detail::RegisterInjectSlot(this);
    }
    Inject(const char* name) : Inject(BindingName(name)) {}
    Inject(const Inject&) = delete;
    Inject& operator=(const Inject&) = delete;

    const std::type_info& Type() const override { return typeid(T); }
    std::string_view Name() const override { return name_.Text(); }
    const BindingName& BindingNameOf() const override { return name_; }
    bool IsOptional() const override { return optional_; }

    void Fill(InjectionBinder& binder, const Object& target) override {
        BindingKey key{typeid(T), name_};
        if (optional_ && !binder.HasBinding(key.type, key.name)) {
            Reset();
            return;
        }
        Set(ConvertResolved<T>(binder.Resolve(key, &target), key, &target));
    }

    // The injected object (an empty Ref before injection) or value (throws before injection).
    decltype(auto) Get() const {
        if constexpr (kByRef) {
            return static_cast<const Ref<T>&>(value_);
        } else {
            if (!value_) ThrowEmpty();
            return static_cast<const T&>(*value_);
        }
    }
    decltype(auto) Get() {
        if constexpr (kByRef) {
            return static_cast<const Ref<T>&>(value_);
        } else {
            if (!value_) ThrowEmpty();
            return static_cast<T&>(*value_);
        }
    }

    // Objects: the object. Values: the value's own -> when it has one (a shared_ptr), else the value.
    decltype(auto) operator->() const {
        if constexpr (kByRef) {
            if (value_.IsEmpty()) ThrowEmpty();
            return value_.Get();
        } else if constexpr (requires(const T& v) { v.operator->(); }) {
            return Get();
        } else {
            return &Get();
        }
    }
    decltype(auto) operator*() const {
        if constexpr (kByRef) {
            return *operator->();
        } else {
            return Get();
        }
    }
    // Calls an injected function, such as a Provider.
    template <class... Args>
        requires(!kByRef && std::is_invocable_v<const T&, Args...>)
    decltype(auto) operator()(Args&&... args) const {
        return std::invoke(Get(), std::forward<Args>(args)...);
    }

    // Objects: true while the object exists and was not destroyed. Values: true once injected.
    explicit operator bool() const {
        if constexpr (kByRef) {
            return static_cast<bool>(value_);
        } else {
            return value_.has_value();
        }
    }

    void Set(Held value) { value_ = std::move(value); }
    void Reset() { value_ = Storage(); }

  private:
    [[noreturn]] void ThrowEmpty() const {
        throw StaleReference(fmt::format("{} was not injected", BindingKey{typeid(T), name_}.Describe()));
    }

    Storage value_;
    BindingName name_;
    bool optional_ = false;
};

// A member that stays empty when its key is unbound.
template <class T>
class InjectOptional : public Inject<T> {
  public:
    InjectOptional() : Inject<T>(BindingName(), true) {}
    InjectOptional(BindingName name) : Inject<T>(std::move(name), true) {}
    InjectOptional(const char* name) : Inject<T>(BindingName(name), true) {}
};

// A setter that the binder calls with the instance of its key, for a class that must act when it is given one:
//     plat::InjectSetter<IBlur> blur{this, &BlurAware::SetBlur};
template <class T>
class InjectSetter : public InjectMember {
    using Held = std::conditional_t<detail::HeldByRef<T>(), Ref<T>, T>;

  public:
    template <class O, class M>
    InjectSetter(O* owner, M method, BindingName name = {}, bool optional = false)
        : set_([owner, method](Held value) { (owner->*method)(std::move(value)); }),
          name_(std::move(name)),
          optional_(optional) {
        detail::RegisterInjectSlot(this);
    }
    InjectSetter(const InjectSetter&) = delete;
    InjectSetter& operator=(const InjectSetter&) = delete;

    const std::type_info& Type() const override { return typeid(T); }
    std::string_view Name() const override { return name_.Text(); }
    const BindingName& BindingNameOf() const override { return name_; }
    bool IsOptional() const override { return optional_; }

    void Fill(InjectionBinder& binder, const Object& target) override {
        BindingKey key{typeid(T), name_};
        if (optional_ && !binder.HasBinding(key.type, key.name)) return;
        set_(ConvertResolved<T>(binder.Resolve(key, &target), key, &target));
    }

  private:
    std::function<void(Held)> set_;
    BindingName name_;
    bool optional_ = false;
};

}  // namespace plat
