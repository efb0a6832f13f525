// Data plus executor: a designer-authored data object says what, and the executor bound to its class does the work.
// A provider asks its context's binder for the executor of a data object's class (optionally under a name), hands it
// the data object, and keeps one executor per key when the provider or the executor class asks for it.
//
//     Injection().Bind(typeid(RollPhase)).To<RollPhaseExecutor>();      // the data class is the key
//     Injection().Bind(typeid(ComboExecutor)).ToName(FaceType::Sword).To<SwordComboExecutor>();
//     auto phases = plat::New<SingletonExecutorProvider<IPhaseExecutor, IPhase>>(Ref(&Injection()));
//     phases->Executor(rollPhase)->Run();
//
// Unlike the pooled executors of the framework core, these are not returned to pools.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "game/data/executable.h"
#include "platform/core/type_name.h"
#include "platform/inject/injection_binder.h"

namespace Harrowdel {

// An executor bound to one data object. Executor interfaces derive from it virtually, data interfaces from
// IExecutable likewise.
class IExecutor : public virtual IExecutable {
  public:
    virtual plat::Ref<IExecutable> Executable() const = 0;
    virtual void SetExecutable(const plat::Ref<IExecutable>& executable) = 0;
};

// Marks an executor class of which a provider keeps one instance per key.
class SingletonAttribute {
  public:
    virtual ~SingletonAttribute() = default;
};

// The non-generic base of every executor.
class AbstractExecutorBase : public plat::Object, public virtual IExecutor {};

// Keeps the data object as an E; a data object of another class is refused.
template <class E>
class AbstractExecutor : public AbstractExecutorBase {
  public:
    plat::Ref<IExecutable> Executable() const override { return executable_; }
    void SetExecutable(const plat::Ref<IExecutable>& executable) override {
        plat::Ref<E> typed = plat::Cast<E>(executable);
        if (executable.IsReadable() && !typed.IsReadable()) {
            const IExecutable& data = *executable.Get();
            throw std::invalid_argument("the executor does not run a data object of class " +
                                        plat::TypeName(typeid(data)));
        }
        executable_ = executable;
        typedExecutable_ = typed;
    }
    const plat::Ref<E>& TypeExecutable() const { return typedExecutable_; }

  private:
    plat::Ref<IExecutable> executable_;
    plat::Ref<E> typedExecutable_;
};

// The cache key: the data class and the binding name; equal names of equal kind and value match.
struct ExecutorKey {
    std::type_index executableType = typeid(void);
    plat::BindingName bindingKey;

    auto operator<=>(const ExecutorKey& other) const {
        if (auto c = executableType <=> other.executableType; c != 0) return c;
        return bindingKey <=> other.bindingKey;
    }
    bool operator==(const ExecutorKey& other) const = default;
};

template <class E, class T>
class IExecutorProvider {
  public:
    virtual ~IExecutorProvider() = default;
    // The executor of the data object, its data set; empty for no data object.
    virtual plat::Ref<E> Executor(const plat::Ref<T>& executable, const plat::BindingName& name = {}) = 0;
    virtual plat::Ref<E> Executor(std::type_index type) = 0;
    virtual plat::Ref<E> Executor(std::type_index type, const plat::BindingName& name) = 0;
    // The same, as the executor class X; throws when the executor is not an X.
    template <class X>
    plat::Ref<X> ExecutorAs(const plat::Ref<T>& executable, const plat::BindingName& name = {}) {
        return Require<X>(Executor(executable, name));
    }
    template <class X>
    plat::Ref<X> ExecutorAs(std::type_index type) {
        return Require<X>(Executor(type));
    }

  private:
    template <class X>
    static plat::Ref<X> Require(const plat::Ref<E>& executor) {
        if (executor.IsEmpty()) return {};
        plat::Ref<X> typed = plat::Cast<X>(executor);
        if (typed.IsEmpty()) throw std::bad_cast();
        return typed;
    }
};

// Executors are bound in the binder under the data class, with or without a name.
template <class E, class T>
class ExecutorProvider : public plat::Object, public IExecutorProvider<E, T> {
  public:
    explicit ExecutorProvider(plat::Ref<plat::InjectionBinder> injectionBinder)
        : injectionBinder_(std::move(injectionBinder)) {}

    plat::Ref<E> Executor(const plat::Ref<T>& executable, const plat::BindingName& name = {}) override {
        if (!executable.IsReadable()) return {};
        const T& data = *executable.Get();
        plat::Ref<E> executor = Get(typeid(data), name);
        if (executor.IsReadable()) executor->SetExecutable(plat::Ref<IExecutable>(executable));
        return executor;
    }
    plat::Ref<E> Executor(std::type_index type) override { return Get(type, {}); }
    plat::Ref<E> Executor(std::type_index type, const plat::BindingName& name) override { return Get(type, name); }

    std::size_t CachedCount() const { return instances_.size(); }

  protected:
    virtual bool AlwaysSingleton() const { return false; }

    // The cached executor of the key, else a new one from the binder, cached when singletons are asked for.
    virtual plat::Ref<E> Get(std::type_index type, const plat::BindingName& name) {
        ExecutorKey key{type, name};
        if (auto found = instances_.find(key); found != instances_.end()) return found->second;
        plat::Ref<E> executor = plat::Cast<E>(injectionBinder_->GetInstance(type, name));
        if (!executor.IsReadable()) return {};
        const E& made = *executor.Get();
        if (AlwaysSingleton() || IsSingletonType(typeid(made), executor)) instances_.emplace(key, executor);
        return executor;
    }

  private:
    static bool IsSingletonType(std::type_index type, const plat::Ref<E>& executor) {
        static std::unordered_map<std::type_index, bool> singletonTypes;
        auto found = singletonTypes.find(type);
        if (found != singletonTypes.end()) return found->second;
        bool marked = dynamic_cast<const SingletonAttribute*>(executor.Get()) != nullptr;
        singletonTypes.emplace(type, marked);
        return marked;
    }

    plat::Ref<plat::InjectionBinder> injectionBinder_;
    std::map<ExecutorKey, plat::Ref<E>> instances_;
};

// One executor per key, whatever the executor class says.
template <class E, class T>
class SingletonExecutorProvider : public ExecutorProvider<E, T> {
  public:
    using ExecutorProvider<E, T>::ExecutorProvider;

  protected:
    bool AlwaysSingleton() const override { return true; }
};

}  // namespace Harrowdel
