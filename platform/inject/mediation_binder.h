// The mediation binder: a view class mapped to the mediator classes that drive it.
//
//     context->Mediation().Bind<HudView>().To<HudMediator>();
//     context->Mediation().Bind<CollapsingMonsterView, MonsterView>().To<MonsterMediator>();  // seen as MonsterView
//
// When a view registers, each mediator is added to the view's object (it wakes there at once when the object is
// active), given the view, injected, and told OnRegister. A later mapping of a view class replaces the earlier one.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "platform/inject/injection_binder.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace plat {

class View;

// The non-generic base of mediators: a component on its view's object.
class MediatorBase : public Component {
  public:
    // Runs once the mediator has its view and its injected members.
    virtual void OnRegister() {}
    // Runs when the view goes.
    virtual void OnRemove() {}
    // The mediated view as the object it is.
    virtual Ref<Object> ViewObject() const = 0;
    // A copy of the view's object is mediated anew when its view wakes.
    bool ClonedWithObject() const override { return false; }

  protected:
    friend class MediationBinder;
    // Takes the view; false when the view is not of the class that this mediator drives.
    virtual bool AcceptView(const Ref<Object>& view) = 0;
};

// The base of a mediator of views of class or interface V, reachable as `view`.
template <class V>
class Mediator : public MediatorBase {
  public:
    Ref<V> view;
    Ref<Object> ViewObject() const override {
        return view.IsEmpty() ? Ref<Object>() : Ref<Object>(AsObject(view.Peek()));
    }

  protected:
    bool AcceptView(const Ref<Object>& object) override {
        view = Cast<V>(object);
        return !view.IsEmpty();
    }
};

namespace detail {
struct MediatorList {
    std::type_index seenAs = typeid(void);
    std::vector<std::function<Ref<MediatorBase>(GameObject& object)>> makers;
};
}  // namespace detail

// The mediators of one view class; To appends a mediator class.
class MediationBinding {
  public:
    explicit MediationBinding(std::shared_ptr<detail::MediatorList> list) : list_(std::move(list)) {}

    template <class M>
    MediationBinding& To() {
        static_assert(std::is_base_of_v<MediatorBase, M>, "a mediator derives from plat::Mediator<V>");
        list_->makers.push_back([](GameObject& object) -> Ref<MediatorBase> { return object.AddComponent<M>(); });
        return *this;
    }

  private:
    std::shared_ptr<detail::MediatorList> list_;
};

class MediationBinder : public Object {
  public:
    explicit MediationBinder(Ref<InjectionBinder> injection) : injection_(std::move(injection)) {}

    // Maps view class V (seen by its mediators as As) to the mediators added with To, replacing an earlier map.
    template <class V, class As = V>
    MediationBinding Bind() {
        auto list = std::make_shared<detail::MediatorList>();
        list->seenAs = typeid(As);
        bindings_[typeid(V)] = list;
        return MediationBinding(list);
    }
    template <class V>
    void Unbind() {
        bindings_.erase(typeid(V));
    }
    template <class V, class As = V>
    MediationBinding Rebind() {
        Unbind<V>();
        return Bind<V, As>();
    }
    template <class V>
    bool HasBinding() const {
        return bindings_.contains(typeid(V));
    }

    // Injects the view and attaches, injects and registers its mediators. A view that registers before its
    // context has written its bindings waits until it has.
    void Register(View& view);
    // Registers the views that waited for the bindings.
    void RegisterWaiting();
    void Clear();

  private:
    // The mediators of the view's class, else of the nearest registered base class that has some.
    const detail::MediatorList* Find(const View& view) const;

    Ref<InjectionBinder> injection_;
    std::map<std::type_index, std::shared_ptr<detail::MediatorList>> bindings_;
    std::vector<Ref<View>> waiting_;
    bool ready_ = false;

    friend class Context;
};

}  // namespace plat
