// The targeting effect: a combo played on its sources that also sends a targeter, a pooled copy of a template, from
// each source's launch point to each of that source's recipients, and plays its targeter items on the targeters.
//
//     monster->GetOrAddComponent<EffectTarget>()->SetTargets(hero);
//     attack->Play(monster)->When(EffectLifecycle::InvokeTarget).Once(this, [this] { Hit(); });
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "framework/io/resource_manager.h"
#include "game/effects/combo_effect.h"
#include "game/effects/effect_target.h"
#include "platform/scene/component.h"

namespace Harrowdel {

// Seen with the combo interface of the effect that carries it.
class ITargetingEffect {
  public:
    virtual ~ITargetingEffect() = default;
    virtual const std::vector<ComboItem>& RecipientEffects() = 0;
};

class TargetingEffect : public ComboEffect, public ITargetingEffect {
  public:
    class Player;

    bool selfAsTargeter = false;
    // The template of the targeters; its path is also the key of their pool.
    kestrel::io::PrefabHandle<> targeterPrefab;
    TargetingEffectOrigin::Type targeterOriginType = TargetingEffectOrigin::Type::Skill;
    bool createTargeterAtStart = false;
    bool startWithPrevious = false;
    float delay = 0.0f;
    bool createTargeterToSceneRoot = false;
    bool moveTargeterChildrenToTarget = false;
    std::vector<ComboItem> targeterEffects;
    std::vector<ComboItem> recipientEffects;

    float GetDuration(float speed = 1.0f) override;
    // The source items as a combo filters them, then the targeter items' effects with the predicate.
    void DoFilter(std::vector<plat::Ref<IEffect>>& result, const EffectFilter& filter) override;
    void FindItems(std::vector<const ComboItem*>& result, const std::function<bool(IEffect&)>& test) override;
    const std::vector<ComboItem>& RecipientEffects() override { return recipientEffects; }

    ComboEffectPlayable& TargeterPlayable();
    ComboEffectPlayable& RecipientPlayable();
    // When targeting begins, counted from the play call (the play delay is not in it).
    float TargetingStart(float speed);

  private:
    std::unique_ptr<ComboEffectPlayable> targeterPlayable_;
    std::unique_ptr<ComboEffectPlayable> recipientPlayable_;
};

class TargetingEffect::Player : public ComboEffect::Player<IComboEffect> {
  public:
    plat::Inject<kestrel::io::IResourceManager> resourceManager;
    // Idle targeters wait under it, inactive: the scene's "~TargeterPool".
    plat::Inject<plat::GameObject> pool{plat::BindingName::Of<TargetingEffect>()};

    const std::vector<GameObjectRef>& Targeters() const { return targeters; }

  protected:
    void Reset(bool nullPromise) override;
    void DoStop() override;
    plat::Ref<plat::Promise<>> DoPlay() override;

  private:
    plat::Routine TargetingRoutine(std::shared_ptr<std::vector<plat::Ref<plat::Promise<>>>> promises, float speed,
                                   GameObjects sources, plat::Ref<IEffector> callback, std::uint64_t serial);
    void CreateTargeters(const GameObjects& sources);
    void Clear();
    TargetingEffect& Settings() const;
    std::shared_ptr<kestrel::util::Pool<GameObjectRef>> Copies();
    // A free copy of the template, or a new one at the scene's top level handed out at once.
    GameObjectRef TakeCopy();
    void ReportToCallback(const plat::Ref<IEffector>& callback, EffectLifecycle lifecycle, const GameObjects& objects);

    std::vector<GameObjectRef> targeters;
    plat::Ref<plat::Promise<>> targeting_;
};

}  // namespace Harrowdel
