// Combo effects: a list of items played on a timeline, each item one effect (an asset, or inline settings of one
// kind) with a delay, a speed, a repeat count and a few switches. Every step of a nested effect reaches the
// caller's handle.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/core/coroutine_starter.h"
#include "game/effects/effect.h"
#include "game/effects/effect_player.h"
#include "game/effects/effect_provider.h"
#include "game/effects/effect_type.h"
#include "platform/inject/inject.h"
#include "platform/scene/routine.h"

namespace Harrowdel {

class EffectComponent;

class IComboItem {
  public:
    virtual ~IComboItem() = default;
    virtual plat::Ref<IEffect> Effect() const = 0;
    virtual float Speed() const = 0;
    virtual bool StartWithPrevious() const = 0;
    virtual float Delay() const = 0;
    virtual int Repeat() const = 0;
    virtual float GetDuration(float speed) const = 0;
    virtual const std::string& EffectName() const = 0;
    virtual GameObjectRef Target() const = 0;
    virtual bool TargetMustBeActive() const = 0;
    virtual bool Transient() const = 0;
};

// One item. In content its inline settings sit in the field named for its kind ("colorEffect: {...}" with
// "inlineEffectType: Color"); the kinds are found by their registered inline type names.
class ComboItem : public IComboItem {
  public:
    std::string effectName;
    GameObjectRef target;
    bool targetMustBeActive = false;
    EffectHandle effect;
    bool disabled = false;
    float speed = 1.0f;
    bool startWithPrevious = false;
    float delay = 0.0f;
    int repeat = 1;
    bool transient = false;
    EffectType inlineEffectType = EffectType::None;
    // The inline settings of the item's kind (for Component, the referenced effect component).
    plat::Ref<IEffect> inlineEffect;

    plat::Ref<IEffect> Effect() const override;
    float Speed() const override { return speed; }
    bool StartWithPrevious() const override { return startWithPrevious; }
    float Delay() const override { return delay; }
    int Repeat() const override { return repeat < 2 ? 1 : repeat; }
    float GetDuration(float comboSpeed) const override;
    const std::string& EffectName() const override { return effectName; }
    GameObjectRef Target() const override { return target; }
    bool TargetMustBeActive() const override { return targetMustBeActive; }
    bool Transient() const override { return transient; }
    bool Disabled() const { return disabled; }

    // The registered inline type of a kind ("PositionEffectInline" for Location), or "" for None and Component.
    static std::string InlineTypeName(EffectType type);
};

// One entry of a timeline.
class ComboItemEffect {
  public:
    void Populate(const ComboItem* item, float start, float end) {
        item_ = item;
        start_ = start;
        end_ = end;
    }
    float StartTime() const { return start_; }
    float EndTime() const { return end_; }
    const ComboItem* Item() const { return item_; }
    void Clear() { Populate(nullptr, 0.0f, 0.0f); }

  private:
    const ComboItem* item_ = nullptr;  // an item of the owner's list, which outlives the timeline
    float start_ = 0.0f;
    float end_ = 0.0f;
};

// The timeline of one item list, cached for one speed.
class ComboEffectPlayable {
  public:
    explicit ComboEffectPlayable(const std::vector<ComboItem>* effects) : effects_(effects) {}

    const std::vector<ComboItem>& Effects() const { return *effects_; }
    const std::vector<ComboItemEffect>& ComboItems() const { return comboItems_; }
    float GetDuration(float speed);
    // Builds the timeline for the speed, or answers the one already built for it.
    const std::vector<ComboItemEffect>& CreateComboEffects(float speed);
    void Release() { comboItems_.clear(); }

  private:
    const std::vector<ComboItem>* effects_;
    std::vector<ComboItemEffect> comboItems_;
    float speed_ = 0.0f;
};

class IComboEffect : public virtual IEffect {
  public:
    virtual ComboEffectPlayable& Playable() = 0;
    virtual bool IgnoreTimescale() const = 0;
    // The direct items whose effect is an E the filter accepts.
    template <class E>
    std::vector<const ComboItem*> Find(std::function<bool(E&)> filter = nullptr) {
        std::vector<const ComboItem*> result;
        FindItems(result, [filter](IEffect& effect) {
            E* typed = dynamic_cast<E*>(&effect);
            return typed && (!filter || filter(*typed));
        });
        return result;
    }
    virtual void FindItems(std::vector<const ComboItem*>& result, const std::function<bool(IEffect&)>& test) = 0;
};

// Collects the items of a list that the test accepts.
void FindComboItems(const std::vector<ComboItem>& items, std::vector<const ComboItem*>& result,
                    const std::function<bool(IEffect&)>& test);
// Appends every effect of the filter's type below the items (the predicate is not passed on).
void FilterComboItems(const std::vector<ComboItem>& items, std::vector<plat::Ref<IEffect>>& result,
                      const EffectFilter& filter);

class ComboEffect : public Effect, public IComboEffect {
  public:
    template <class C>
    class Player;

    std::vector<ComboItem> effects;
    bool ignoreTimescale = false;

    plat::Ref<IEffect> Embedded() override { return Self(); }
    float GetDuration(float speed = 1.0f) override { return Playable().GetDuration(speed); }
    void DoFilter(std::vector<plat::Ref<IEffect>>& result, const EffectFilter& filter) override;
    ComboEffectPlayable& Playable() override;
    bool IgnoreTimescale() const override { return ignoreTimescale; }
    void FindItems(std::vector<const ComboItem*>& result, const std::function<bool(IEffect&)>& test) override;
    void Add(const ComboItem& item) { effects.push_back(item); }

  private:
    std::unique_ptr<ComboEffectPlayable> playable_;
};

// The player of combo assets and effect components. Each play copies its schedule, so a timeline rebuilt for
// another speed meanwhile leaves it alone.
template <class C>
class ComboEffect::Player : public SingleEffectPlayer<C> {
  public:
    plat::Inject<kestrel::context::ICoroutineStarter> coroutineStarter;
    plat::Inject<IEffectExecutorProvider> playerProvider;

    void Release() override;
    const std::vector<plat::Ref<ISingleEffectPlayer>>& Children() const { return children; }

  protected:
    struct Entry {
        ComboItem item;  // a copy: the play does not depend on the shared timeline
        float start = 0.0f;
        plat::Ref<plat::Promise<>> promise;
    };

    void Reset(bool nullPromise) override;
    void DoStop() override;
    plat::Ref<plat::Promise<>> DoPlay() override {
        return PlayCombo(this->speed, this->callback, this->Effect()->Playable(), this->gameObjects);
    }
    // Plays any timeline with the given handle; the targeting effect plays its second list through it.
    plat::Ref<plat::Promise<>> PlayCombo(float speed, const plat::Ref<IEffector>& callback,
                                         ComboEffectPlayable& playable, const GameObjects& objects);
    void StopRoutines();

    std::vector<plat::Ref<ISingleEffectPlayer>> children;
    std::vector<plat::Ref<ISingleEffectPlayer>> transientChildren;
    std::vector<plat::RoutineHandle> comboRoutines;

  private:
    plat::Routine PlayRoutine(std::vector<Entry> entries, float speed, GameObjects objects, std::uint64_t serial,
                              bool ignoreTimescale);
    void StartEntry(Entry& entry, float speed, const GameObjects& objects);
};

extern template class ComboEffect::Player<IComboEffect>;

}  // namespace Harrowdel

namespace plat {

// A combo item: its listed fields, and the inline settings in the field named for its kind.
template <>
struct Codec<Harrowdel::ComboItem> {
    static std::string Name() { return "a combo item"; }
    static void Read(const Doc& doc, Harrowdel::ComboItem& item, ReadContext& context);
    static void Write(Doc& doc, const Harrowdel::ComboItem& item, WriteContext& context);
    static void Copy(Harrowdel::ComboItem& to, const Harrowdel::ComboItem& from, CloneContext& context);
};

}  // namespace plat
