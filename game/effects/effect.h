// The effect interface every caller plays through, with its two forms: the inline settings of one kind, embedded in
// a data asset or a combo item, and the stand-alone asset that carries them.
//
//     plat::Ref<IEffector> effector = attack->Play(monster->GameObjectRef());
//     effector->When(EffectLifecycle::InvokeTarget).Do(this, [this] { DealDamage(); });
//
// Every play goes through Effect::Start, which takes a pooled player from the scene's provider.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/codec.h"
#include "platform/core/object.h"
#include "platform/scene/game_object.h"

namespace Harrowdel {

class IEffector;
class IEffectExecutorProvider;

using GameObjectRef = plat::Ref<plat::GameObject>;
using GameObjects = std::vector<GameObjectRef>;

class IEffect;

// The type-erased form of a Filter<T> call: the type test, and the caller's predicate with it (empty when none).
struct EffectFilter {
    std::function<bool(IEffect&)> isType;
    std::function<bool(IEffect&)> predicate;

    bool Matches(IEffect& effect) const { return isType(effect) && (!predicate || predicate(effect)); }
    // The same type test without the predicate, which composite effects pass on to their nested effects.
    EffectFilter WithoutPredicate() const { return EffectFilter{isType, {}}; }
};

class IEffect {
  public:
    virtual ~IEffect() = default;

    // Duration in seconds at the given speed.
    virtual float GetDuration(float speed = 1.0f) = 0;
    float Duration() { return GetDuration(1.0f); }

    // Clears result, then adds every effect of this tree that the filter accepts.
    virtual void DoFilter(std::vector<plat::Ref<IEffect>>& result, const EffectFilter& filter) = 0;

    // Clears result, then adds every effect of type T in this effect (itself, and nested ones of composites).
    template <class T>
    void Filter(std::vector<plat::Ref<T>>& result) {
        FilterTyped<T>(result, {});
    }
    // The same with a predicate that each effect applies to itself; composites do not pass it to nested effects.
    template <class T, class P>
    void Filter(std::vector<plat::Ref<T>>& result, P predicate) {
        FilterTyped<T>(result, [predicate](IEffect& effect) { return predicate(dynamic_cast<T&>(effect)); });
    }
    template <class T>
    std::vector<plat::Ref<T>> Filter() {
        std::vector<plat::Ref<T>> result;
        Filter<T>(result);
        return result;
    }
    template <class T, class P>
    std::vector<plat::Ref<T>> Filter(P predicate) {
        std::vector<plat::Ref<T>> result;
        Filter<T>(result, std::move(predicate));
        return result;
    }

    plat::Ref<IEffector> Play(float speed, const GameObjectRef& obj);
    plat::Ref<IEffector> Play(float speed, float delay, const GameObjectRef& obj);
    plat::Ref<IEffector> Play(const GameObjectRef& obj);
    plat::Ref<IEffector> Play();
    plat::Ref<IEffector> Play(const GameObjects& objects);

    // This effect as a counted handle; every effect is an Object.
    plat::Ref<IEffect> Self() { return plat::Ref<IEffect>(this); }

  protected:
    // The base behaviour of Filter for a single effect: itself, when it matches.
    void FilterSelf(std::vector<plat::Ref<IEffect>>& result, const EffectFilter& filter) {
        result.clear();
        if (filter.Matches(*this)) result.push_back(Self());
    }

  private:
    template <class T>
    void FilterTyped(std::vector<plat::Ref<T>>& result, std::function<bool(IEffect&)> predicate) {
        result.clear();
        std::vector<plat::Ref<IEffect>> found;
        EffectFilter filter{[](IEffect& effect) { return dynamic_cast<T*>(&effect) != nullptr; }, std::move(predicate)};
        DoFilter(found, filter);
        for (auto& effect : found)
            if (auto typed = plat::Cast<T>(effect)) result.push_back(std::move(typed));
    }
};

// The inline settings of one kind. Subclasses hold the kind's fields and answer its duration.
class EffectInline : public plat::Object, public virtual IEffect {
  public:
    float GetDuration(float speed = 1.0f) override = 0;
    void DoFilter(std::vector<plat::Ref<IEffect>>& result, const EffectFilter& filter) override {
        FilterSelf(result, filter);
    }
};

// A stand-alone effect asset carrying the inline settings of its kind (Embedded).
class Effect : public plat::Object, public virtual IEffect {
  public:
    // The inline settings this asset plays; a combo asset answers itself.
    virtual plat::Ref<IEffect> Embedded() = 0;
    float GetDuration(float speed = 1.0f) override;
    void DoFilter(std::vector<plat::Ref<IEffect>>& result, const EffectFilter& filter) override {
        FilterSelf(result, filter);
    }

    // The provider every play of the running scene goes through. Setting it stops every effect of the old one.
    static const plat::Ref<IEffectExecutorProvider>& PlayerProvider();
    static void SetPlayerProvider(plat::Ref<IEffectExecutorProvider> provider);

    // The single entry of every play: a pooled player, an Effector around it, and the play.
    static plat::Ref<IEffector> Start(const plat::Ref<IEffect>& effect, float speed, float delay,
                                      const GameObjects& objects);
};

// A serialised reference to an effect asset by path, loaded on first use.
using EffectHandle = plat::Asset<Effect>;

// A field holding an inline effect of kind T: written as a map of T's fields in content, made as an object of its
// holder's scope. Clones share the settings object, which plays never change.
template <class T>
struct InlineEffect {
    plat::Ref<T> value;

    InlineEffect() = default;
    InlineEffect(plat::Ref<T> v) : value(std::move(v)) {}
    // A field with default settings, for assets that always carry their kind.
    static InlineEffect Made() { return InlineEffect(plat::New<T>()); }

    T* operator->() const { return value.Get(); }
    T& operator*() const { return *value; }
    T* Get() const { return value.Peek(); }
    explicit operator bool() const { return static_cast<bool>(value); }
    bool IsEmpty() const { return value.IsEmpty(); }
};

}  // namespace Harrowdel

namespace plat {

template <class T>
struct Codec<Harrowdel::InlineEffect<T>> {
    static std::string Name() { return "the settings of " + ShortTypeName(typeid(T)); }
    static void Read(const Doc& doc, Harrowdel::InlineEffect<T>& field, ReadContext& context) {
        if (doc.IsNull()) {
            field.value.Reset();
            return;
        }
        if (!doc.IsMap()) throw DocError(doc.Place(), "expected " + Name() + " as a map of fields");
        if (!field.value.IsReadable()) field.value = New<T>();
        ReadFields(RequireType(typeid(T)), doc, static_cast<Object*>(field.value.Get()), context);
    }
    static void Write(Doc& doc, const Harrowdel::InlineEffect<T>& field, WriteContext& context) {
        if (!field.value.IsReadable()) {
            doc = Doc();
            return;
        }
        WriteFields(RequireType(typeid(T)), doc, static_cast<const Object*>(field.value.Get()), context);
    }
    static void Copy(Harrowdel::InlineEffect<T>& to, const Harrowdel::InlineEffect<T>& from, CloneContext&) {
        to.value = from.value;
    }
};

}  // namespace plat
