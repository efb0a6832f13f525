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

#include "game/effects/combo_effect.h"
#include "game/effects/effect_target.h"
#include "platform/scene/component.h"

namespace plat {
class AssetDatabase;
}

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
    // The content path of the targeter template; also the key of its pool.
    std::string targeterPrefab;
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

// The copies of targeter templates, per template path, on the scene's "~TargeterPool" object; idle copies wait
// there inactive.
// TODO(resources): the resource manager's pools per template take this over once it has them.
class TargeterPool : public plat::Component {
  public:
    // Where template paths are read from; set once when the game opens its content.
    static void SetTemplates(plat::AssetDatabase* assets);
    static plat::AssetDatabase* Templates();

    // A free copy, or a new one at the scene's top level; empty when the template cannot be made.
    GameObjectRef Get(const std::string& path);
    void Return(const std::string& path, const GameObjectRef& copy);
    // The world rotation the template gives its copies.
    glm::quat TemplateRotation(const std::string& path) const;
    int FreeCount(const std::string& path) const;
    int MadeCount(const std::string& path) const;

  private:
    struct Entry {
        std::vector<GameObjectRef> free;
        int made = 0;
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    std::map<std::string, Entry> pools_;
};

class TargetingEffect::Player : public ComboEffect::Player<IComboEffect> {
  public:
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
    plat::Ref<TargeterPool> Pools();
    void ReportToCallback(const plat::Ref<IEffector>& callback, EffectLifecycle lifecycle, const GameObjects& objects);

    std::vector<GameObjectRef> targeters;
    plat::Ref<plat::Promise<>> targeting_;
};

}  // namespace Harrowdel
