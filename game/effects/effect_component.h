// Effects placed on scene objects: a combo of items on a component (EffectComponent), chained into sequences; a view
// that plays one effect asset on its object (HasEffect); and the pair of effects that makes a part appear and go
// (ShowHide).
//
//     appear->PlaySequence(1.0f)->Then(this, [this] { ShowButtons(); });   // appear, then its next ones
#pragma once

#include <vector>

#include "framework/engine/component.h"
#include "game/effects/combo_effect.h"
#include "game/effects/effect.h"
#include "platform/core/callback.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"

namespace Harrowdel {

class IEffectComponent {
  public:
    virtual ~IEffectComponent() = default;
    // Plays on the component's own object, telling the Started callbacks the duration at that speed first.
    virtual plat::Ref<IEffector> Play(float speed) = 0;
    virtual plat::Ref<IEffector> Play() = 0;
    // Plays this component and the ones after it; resolves with the last one's effect.
    virtual plat::Ref<plat::Promise<>> PlaySequence(float speed) = 0;
    // The callbacks told the duration when the component starts playing.
    virtual plat::Event<float>& Started() = 0;
    virtual bool SkipSequence() const = 0;
    virtual void SetSkipSequence(bool skip) = 0;
    virtual void SetActive(bool active) = 0;
};

class EffectComponent : public plat::Component, public IComboEffect, public IEffectComponent {
  public:
    bool playOnAwake = false;
    bool ignoreTimescale = false;
    std::vector<ComboItem> effects;
    plat::Ref<EffectComponent> next;
    bool simultaneously = false;
    float nextDelay = 0.0f;

    // The forms of IEffect; they do not raise Started. Play() of IEffect plays on no object.
    using IEffect::Play;
    plat::Ref<IEffector> Play(float speed) override;
    plat::Ref<IEffector> Play() override;
    plat::Ref<plat::Promise<>> PlaySequence(float speed) override;
    plat::Event<float>& Started() override { return started_; }
    bool SkipSequence() const override { return skipSequence_; }
    void SetSkipSequence(bool skip) override { skipSequence_ = skip; }
    void SetActive(bool active) override { GameObject().SetActive(active); }

    // Built from effects on first use and kept.
    ComboEffectPlayable& Playable() override;
    bool IgnoreTimescale() const override { return ignoreTimescale; }
    void FindItems(std::vector<const ComboItem*>& result, const std::function<bool(IEffect&)>& test) override;
    float GetDuration(float speed = 1.0f) override { return Playable().GetDuration(speed); }
    // The effects below the items; the component itself is never among them.
    void DoFilter(std::vector<plat::Ref<IEffect>>& result, const EffectFilter& filter) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    plat::Routine SequenceWait(float speed, plat::Ref<plat::Promise<>> promise);

    plat::Event<float> started_;
    std::unique_ptr<ComboEffectPlayable> playable_;
    bool skipSequence_ = false;
    // Sequences waiting to start the next component; they cannot go on once this object is switched off.
    std::vector<plat::Ref<plat::Promise<>>> waiting_;
};

class IHasEffect {
  public:
    virtual ~IHasEffect() = default;
    virtual plat::Ref<plat::Promise<>> Play() = 0;
};

// Plays an effect asset on its object, or on a chosen one.
class HasEffect : public kestrel::engine::EngineComponent, public IHasEffect {
  public:
    EffectHandle effect;
    plat::Ref<plat::GameObject> effectObject;

    GameObjectRef Effectee() const;
    plat::Ref<plat::Promise<>> Play() override;
    bool ViewEnabled() const { return Enabled(); }
};

class IShowHide {
  public:
    virtual ~IShowHide() = default;
    virtual plat::Ref<IEffect> Show() const = 0;
    virtual plat::Ref<IEffect> Hide() const = 0;
};

class ShowHide : public plat::Component, public IShowHide {
  public:
    plat::Ref<EffectComponent> show;
    plat::Ref<EffectComponent> hide;

    plat::Ref<IEffect> Show() const override { return plat::Ref<IEffect>(show); }
    plat::Ref<IEffect> Hide() const override { return plat::Ref<IEffect>(hide); }
};

}  // namespace Harrowdel
