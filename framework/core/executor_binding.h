// Executors per data object: a context binds which executor class serves each data type, and consumers receive one
// function that turns a data object into a ready executor.
//
//     context.BindExecutor<IQuestController, IQuest>(true).CrossContext()
//         .To<CollectQuestController>().For<CollectQuest>()
//         .To<DefeatQuestController>().For<DefeatQuest>();
//     plat::Inject<ExecutorFunc<IQuestController, IQuest>> controllerFor;   // in a consumer
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

#include "platform/inject/injection_binder.h"

namespace kestrel::context {

class IExecutorReleaser;

// What consumers call with a data object: the executor for it, or empty when none is bound and none is required.
template <class Exec, class Data>
using ExecutorFunc = std::function<plat::Ref<Exec>(const plat::Ref<Data>&)>;

// Executors are pooled objects: restored when taken back, and kept out of pools once retained.
class IPoolableExecutor {
  public:
    virtual ~IPoolableExecutor() = default;
    virtual void Restore() = 0;
    virtual void Retain() = 0;
    virtual void Release() = 0;
    virtual bool IsRetained() const = 0;
    virtual void SetReleaser(IExecutorReleaser* releaser) = 0;
    // Hands the executor the default (empty) data, through its own SetData.
    virtual void ClearData() = 0;
};

template <class I>
class IExecutor : public virtual IPoolableExecutor {
  public:
    virtual void SetData(const plat::Ref<I>& data) = 0;
};

class IExecutorReleaser {
  public:
    virtual ~IExecutorReleaser() = default;
    virtual void ReleaseExecutor(IPoolableExecutor& executor) = 0;
};

// The base of executors: keeps the data as its concrete class C, and goes back to its releaser when released. An
// executor interface derives virtually from IExecutor<I>, so that this base implements it.
template <class I, class C = I>
class ExecutorBase : public plat::Object, public virtual IExecutor<I> {
  public:
    // Data of another class than C leaves the executor without data.
    void SetData(const plat::Ref<I>& data) override { data_ = plat::Cast<C>(data); }
    void Restore() override { data_.Reset(); }
    void SetReleaser(IExecutorReleaser* releaser) final {
        releaser_ = releaser;
        releaserObject_ = releaser ? plat::Ref<plat::Object>(plat::AsObject(releaser)) : nullptr;
    }
    void Retain() final { retain_ = true; }
    void Release() final {
        if (releaser_ && releaserObject_) releaser_->ReleaseExecutor(*this);
    }
    bool IsRetained() const final { return retain_; }
    void ClearData() final { this->SetData(nullptr); }
    const plat::Ref<C>& Data() const { return data_; }

  private:
    plat::Ref<C> data_;
    IExecutorReleaser* releaser_ = nullptr;
    plat::Ref<plat::Object> releaserObject_;  // keeps the releaser readable; a destroyed one is not called
    bool retain_ = false;
};

// The fluent binding that BindExecutor returns. It lives as long as the function it bound.
class ExecutorBinding : public plat::Object, public IExecutorReleaser {
  public:
    ExecutorBinding(plat::Ref<plat::InjectionBinder> binder, bool required)
        : binder_(std::move(binder)), required_(required) {}

    // Binds the consumer function from Data to Exec; CrossContext and ToSingleton before the first To apply to it.
    template <class Exec, class Data>
    ExecutorBinding& BindFunction() {
        type_ = typeid(Exec);
        plat::Ref<ExecutorBinding> self(this);
        ExecutorFunc<Exec, Data> get = [self](const plat::Ref<Data>& data) { return self->Get<Exec, Data>(data); };
        current_ = Untyped(binder_->Bind<ExecutorFunc<Exec, Data>>().ToValue(std::move(get)));
        return *this;
    }

    template <class T>
    ExecutorBinding& To() {
        current_ = binder_->Bind(ExecutorType());
        current_->template To<T>();
        currentClass_ = typeid(T);
        makeCurrent_ = [binder = binder_.Get()] { return plat::Ref<plat::Object>(binder->Inject(plat::New<T>())); };
        return *this;
    }
    template <class V>
    ExecutorBinding& ToValue(V&& value) {
        current_ = binder_->Bind(ExecutorType());
        current_->ToValue(std::forward<V>(value));
        currentClass_.reset();
        makeCurrent_ = nullptr;
        return *this;
    }
    // Names the current binding by the data type it serves.
    template <class T>
    ExecutorBinding& For() {
        return For(plat::BindingName::Of<T>());
    }
    // Names it by a data type or by one particular data object.
    ExecutorBinding& For(plat::BindingName name);
    ExecutorBinding& ToSingleton() {
        Current().ToSingleton();
        return *this;
    }
    ExecutorBinding& CrossContext() {
        Current().CrossContext();
        return *this;
    }
    // Reuses released executors of the current class instead of making new ones.
    ExecutorBinding& Pooled();

    void ReleaseExecutor(IPoolableExecutor& executor) override;

  protected:
    // Idle pooled executors refer back to this binding; dropping them ends that cycle.
    void OnDestroyed() override { pools_.clear(); }

  private:
    struct Pool {
        std::function<plat::Ref<plat::Object>()> make;
        std::vector<plat::Ref<plat::Object>> free;
    };

    template <class T>
    plat::Binding<> Untyped(const plat::Binding<T>& binding) const {
        return plat::Binding<>(binder_.Get(), binding.Data());
    }
    const std::type_index& ExecutorType() const {
        if (!type_) throw std::logic_error("an executor binding needs BindFunction before its executors");
        return *type_;
    }
    plat::Binding<>& Current() {
        if (!current_) throw std::logic_error("an executor binding needs a binding to change");
        return *current_;
    }
    // The key's binding for this data object: by the object itself, else by its exact class.
    std::optional<plat::BindingName> NameFor(const plat::Object& data) const;
    plat::Ref<plat::Object> Make(const plat::Object& data, bool& found);

    template <class Exec, class Data>
    plat::Ref<Exec> Get(const plat::Ref<Data>& data) {
        if (!data) throw plat::StaleReference("an executor was asked for without a data object");
        bool found = false;
        plat::Ref<plat::Object> made = Make(*plat::AsObject(data.Get()), found);
        if (!made) {
            if (!required_) return nullptr;
            if (!found) binder_->GetInstance(ExecutorType(), plat::BindingName::ClassOf(*plat::AsObject(data.Get())));
            throw plat::InjectionError("the executor binding handed out no executor");
        }
        plat::Ref<Exec> executor = plat::Cast<Exec>(made);
        if (!executor) throw plat::InjectionError("the bound executor is not of the executor type");
        executor->SetData(data);
        return executor;
    }

    plat::Ref<plat::InjectionBinder> binder_;
    bool required_;
    std::optional<std::type_index> type_;
    std::optional<plat::Binding<>> current_;
    std::optional<std::type_index> currentClass_;
    std::function<plat::Ref<plat::Object>()> makeCurrent_;
    std::map<std::type_index, Pool> pools_;
    // The executor class bound under each name, for finding its pool.
    std::map<plat::BindingName, std::type_index> classes_;
};

}  // namespace kestrel::context
