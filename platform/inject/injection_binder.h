// The injection binder: keys (a type and an optional name) bound to classes, singletons, values or providers.
//
//     binder.Bind<IAudioPlayer>().To<AudioPlayer>().ToSingleton();
//     binder.Bind<ICipher>().Bind<ICipherJson>().To<CipherJson>().ToSingleton();   // one instance for both keys
//     binder.Bind<IPromise<>>().ToValue(start).ToName("StartPromise");
//     binder.Bind<IComboExecutor>().To<SwordCombo>().ToName(FaceType::Sword);
//
// A class binding makes a new, injected instance per request; a singleton makes one, on first request. A value is
// injected when it is first handed out, so that it may depend on bindings written after it. A later binding of a
// key replaces the earlier one. Cross-context bindings are also seen by every other context of the process, through
// its first context; a context's own bindings shadow them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/type_name.h"
#include "platform/inject/binding_key.h"

namespace plat {

class InjectionBinder;

// A key without binding, a circular dependency, or a bound object of the wrong class.
class InjectionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Runs once an object's injected members are filled.
class IPostConstruct {
  public:
    virtual ~IPostConstruct() = default;
    virtual void PostConstruct() = 0;
};

// An injected member as the binder sees it. Inject<T>, InjectOptional<T> and InjectSetter<T> are the kinds.
class InjectMember : public InjectSlot {
  public:
    virtual const BindingName& BindingNameOf() const = 0;
    // An optional member stays empty when its key is unbound.
    virtual bool IsOptional() const = 0;
    virtual void Fill(InjectionBinder& binder, const Object& target) = 0;
};

// A function that looks a value up again on every call; it may answer an empty Ref.
template <class T>
using Provider = std::function<Injected<T>()>;

namespace detail {

struct BindingData {
    enum class Target : std::uint8_t { None, Class, Value, Provider };

    std::vector<std::type_index> types;
    BindingName name;
    Target target = Target::None;
    std::string targetName;
    std::function<Ref<Object>()> make;
    std::function<Resolved()> provide;
    void (*postConstruct)(Object&) = nullptr;  // a PostConstruct found on the bound class itself
    Resolved value;
    bool valueInjected = false;
    bool singleton = false;
    bool crossContext = false;
    std::optional<Resolved> single;
    bool building = false;
    Ref<InjectionBinder> owner;
    // Entries that this binding took over while its keys were being written; given back when the keys move.
    struct Displaced {
        InjectionBinder* binder;
        BindingKey key;
        std::shared_ptr<BindingData> data;
    };
    std::vector<Displaced> displaced;
};

template <class D>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {};

const TypeInfo& CreatableType(std::type_index type);

template <class T, class V>
Resolved MakeResolved(V&& value) {
    using D = std::remove_cvref_t<V>;
    if constexpr (std::is_null_pointer_v<D>) {
        return Resolved{};
    } else if constexpr (IsRef<D>::value) {
        return Resolved{value.IsEmpty() ? Ref<Object>() : Ref<Object>(AsObject(value.Peek())), {}};
    } else if constexpr (std::is_pointer_v<D> && kInjectedByRef<std::remove_pointer_t<D>>) {
        return Resolved{value ? Ref<Object>(AsObject(value)) : Ref<Object>(), {}};
    } else if constexpr (std::is_void_v<T>) {
        return Resolved{{}, std::any(std::forward<V>(value))};
    } else {
        static_assert(!kInjectedByRef<T>, "an object is bound by Ref or pointer");
        return Resolved{{}, std::any(T(std::forward<V>(value)))};
    }
}

}  // namespace detail

// A binding under construction. T is the key type last added; every call returns the binding for chaining.
template <class T = void>
class Binding {
  public:
    Binding(InjectionBinder* binder, std::shared_ptr<detail::BindingData> data)
        : binder_(binder), data_(std::move(data)) {}

    // Adds another key to the same binding: both keys hand out the same singleton.
    template <class U>
    Binding<U> Bind();

    // Makes instances of class C.
    template <class C>
    Binding& To();
    // Makes instances of a registered class chosen at run time.
    Binding& To(std::type_index type);
    Binding& To(const TypeInfo& type);
    // Hands out this object (a Ref or pointer) or value. An object is injected when first handed out.
    template <class V>
    Binding& ToValue(V&& value);
    // Calls the function for each request (once, for a singleton); its result is not injected.
    template <class F>
    Binding& ToProvider(F&& make);
    Binding& ToName(BindingName name);
    Binding& ToSingleton();
    Binding& CrossContext();

    bool IsSingleton() const { return data_->singleton; }
    bool IsCrossContext() const { return data_->crossContext; }
    const BindingName& Name() const { return data_->name; }
    const std::shared_ptr<detail::BindingData>& Data() const { return data_; }

  private:
    InjectionBinder* binder_;
    std::shared_ptr<detail::BindingData> data_;
};

class InjectionBinder : public Object {
  public:
    InjectionBinder() = default;
    ~InjectionBinder() override;

    // A new binding of T (and name), replacing the key's earlier binding. An Object class is bound to itself
    // until To names another class.
    template <class T>
    Binding<T> Bind(BindingName name = {});
    // A new binding of a key known only at run time.
    Binding<> Bind(std::type_index type, BindingName name = {});

    template <class T>
    void Unbind(const BindingName& name = {}) {
        Unbind(typeid(T), name);
    }
    void Unbind(std::type_index type, const BindingName& name = {});

    template <class T>
    bool HasBinding(const BindingName& name = {}) const {
        return HasBinding(typeid(T), name);
    }
    // True when this binder or, through a cross-context binding, the first context binds the key.
    bool HasBinding(std::type_index type, const BindingName& name = {}) const;

    // The instance of a key; throws InjectionError when the key is unbound.
    template <class T>
    Injected<T> GetInstance(const BindingName& name = {});
    Ref<Object> GetInstance(std::type_index type, const BindingName& name = {});
    // The instance of an object key, or an empty Ref when the key is unbound.
    template <class T>
        requires kInjectedByRef<T>
    Ref<T> TryGetInstance(const BindingName& name = {}) {
        return HasBinding<T>(name) ? GetInstance<T>(name) : Ref<T>();
    }
    // A provider that asks this binder for the key on every call; it answers empty when the key is unbound.
    template <class T>
    Provider<T> ProviderOf(BindingName name = {});

    // Looks a key up for an injected member of target (null when asked directly). Used by the members.
    Resolved Resolve(const BindingKey& key, const Object* target = nullptr);

    // Fills the injected members of an existing object, then runs its PostConstruct.
    void Inject(Object& target);
    // Returns a reference of its own, so that the result of injecting a temporary can be kept.
    template <class T>
    Ref<T> Inject(const Ref<T>& target) {
        Inject(*AsObject(target.Get()));
        return target;
    }

    // Where cross-context bindings live: the binder of the process's first context, or null.
    void SetCrossContextSource(std::function<InjectionBinder*()> source) { crossContext_ = std::move(source); }
    InjectionBinder* CrossContextBinder() const;

    // Drops every binding, and this binder's cross-context bindings from the first context.
    void Clear();

  private:
    template <class U>
    friend class Binding;

    using Entry = std::shared_ptr<detail::BindingData>;

    Entry NewBinding(std::type_index type, BindingName name);
    // Writes the binding's keys again after its name, keys or cross-context mark changed.
    void Reindex(const Entry& data);
    void Place(const Entry& data);
    void Remove(const Entry& data);
    Entry Find(const BindingKey& key) const;
    Resolved Produce(const Entry& data, const BindingKey& key, const Object* target);
    void InjectWith(Object& object, void (*postConstruct)(Object&));

    std::map<BindingKey, Entry> bindings_;
    std::function<InjectionBinder*()> crossContext_;
};

// Turns what a binding handed out into the member's type; throws when the bound object is of another class.
template <class T>
Injected<T> ConvertResolved(Resolved resolved, const BindingKey& key, const Object* target);

namespace detail {
[[noreturn]] void ThrowWrongClass(const BindingKey& key, const Resolved& resolved, const Object* target);
template <class C>
void CallPostConstruct(Object& object) {
    if (auto* typed = dynamic_cast<C*>(&object)) typed->PostConstruct();
}
}  // namespace detail

template <class T>
Injected<T> ConvertResolved(Resolved resolved, const BindingKey& key, const Object* target) {
    if constexpr (kInjectedByRef<T>) {
        if (resolved.object.IsEmpty()) {
            if (resolved.value.has_value()) detail::ThrowWrongClass(key, resolved, target);
            return Ref<T>();
        }
        Ref<T> typed = Cast<T>(resolved.object);
        if (typed.IsEmpty() && resolved.object.IsReadable()) detail::ThrowWrongClass(key, resolved, target);
        return typed;
    } else {
        if (auto* value = std::any_cast<T>(&resolved.value)) return *value;
        detail::ThrowWrongClass(key, resolved, target);
    }
}

template <class T>
template <class U>
Binding<U> Binding<T>::Bind() {
    data_->types.push_back(typeid(U));
    binder_->Reindex(data_);
    return Binding<U>(binder_, data_);
}

template <class T>
template <class C>
Binding<T>& Binding<T>::To() {
    static_assert(std::is_base_of_v<Object, C>, "a class binding makes Objects");
    static_assert(!std::is_abstract_v<C>, "a class binding needs a class that can be made");
    if constexpr (!std::is_void_v<T>) static_assert(std::is_convertible_v<C*, T*>, "the class is not of the key type");
    data_->target = detail::BindingData::Target::Class;
    data_->targetName = TypeName<C>();
    data_->make = [] { return Ref<Object>(New<C>()); };
    data_->postConstruct = nullptr;
    if constexpr (!std::is_base_of_v<IPostConstruct, C> && requires(C& c) { c.PostConstruct(); })
        data_->postConstruct = &detail::CallPostConstruct<C>;
    data_->single.reset();
    return *this;
}

template <class T>
template <class V>
Binding<T>& Binding<T>::ToValue(V&& value) {
    data_->target = detail::BindingData::Target::Value;
    data_->value = detail::MakeResolved<T>(std::forward<V>(value));
    data_->targetName = data_->value.object.IsReadable() ? data_->value.object->Describe() : "a value";
    data_->valueInjected = false;
    data_->single.reset();
    return *this;
}

template <class T>
template <class F>
Binding<T>& Binding<T>::ToProvider(F&& make) {
    data_->target = detail::BindingData::Target::Provider;
    data_->targetName = "a provider";
    data_->provide = [make = std::forward<F>(make)]() mutable { return detail::MakeResolved<T>(make()); };
    data_->single.reset();
    return *this;
}

template <class T>
Binding<T>& Binding<T>::To(std::type_index type) {
    return To(detail::CreatableType(type));
}

template <class T>
Binding<T>& Binding<T>::To(const TypeInfo& type) {
    data_->target = detail::BindingData::Target::Class;
    data_->targetName = type.QualifiedName();
    const TypeInfo* info = &type;
    data_->make = [info] { return info->Create(); };
    data_->postConstruct = nullptr;
    data_->single.reset();
    return *this;
}

template <class T>
Binding<T>& Binding<T>::ToName(BindingName name) {
    data_->name = std::move(name);
    binder_->Reindex(data_);
    return *this;
}

template <class T>
Binding<T>& Binding<T>::ToSingleton() {
    data_->singleton = true;
    return *this;
}

template <class T>
Binding<T>& Binding<T>::CrossContext() {
    data_->crossContext = true;
    binder_->Reindex(data_);
    return *this;
}

template <class T>
Binding<T> InjectionBinder::Bind(BindingName name) {
    Binding<T> binding(this, NewBinding(typeid(T), std::move(name)));
    if constexpr (std::is_base_of_v<Object, T> && !std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        binding.template To<T>();
    return binding;
}

template <class T>
Injected<T> InjectionBinder::GetInstance(const BindingName& name) {
    BindingKey key{typeid(T), name};
    return ConvertResolved<T>(Resolve(key), key, nullptr);
}

template <class T>
Provider<T> InjectionBinder::ProviderOf(BindingName name) {
    Ref<InjectionBinder> self(this);
    return [self, name]() -> Injected<T> {
        if (!self->HasBinding<T>(name)) return Injected<T>();
        return self->GetInstance<T>(name);
    };
}

}  // namespace plat
