// The player's health bar in a level: it holds health and shields (IHealthBar) and shows every change as a
// modification, an animated move of one bar with a floating number, particles and an optional effect. Health
// modifications replace each other at once, catch-ups of the trailing damage bar queue behind them, and shield
// modifications replace each other.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "framework/engine/audio_player.h"
#include "framework/engine/engine_services.h"
#include "framework/engine/view_mediator.h"
#include "framework/util/tween_settings.h"
#include "game/effects/animated_text.h"
#include "game/effects/effect.h"
#include "game/level/core/battle_rules.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/health_bar.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/targeting.h"
#include "platform/inject/inject.h"
#include "platform/particles/particle_system.h"
#include "platform/tween/tween_engine.h"

namespace plat {
class Image;
class RectTransform;
class Text;
}  // namespace plat

namespace kestrel::context {
class ChangingSceneSignal;
}

namespace Harrowdel {

// How one kind of modification animates, with the particles it may emit and the effect played as it starts.
class HealthBarTween : public kestrel::util::Tween {
  public:
    int maxParticles = 10;
    plat::Ref<plat::ParticleSystem> particles;
    EffectHandle effect;
};

class HealthBar : public kestrel::engine::EngineComponent, public IHealthBar {
  public:
    class BarModification;
    class ShieldBarModification;
    class HealthBarBounds;

    EffectHandle damageEffect;
    plat::Ref<plat::ParticleSystem> shieldActivationParticles;
    AnimatedTextTemplate healNumber;
    AnimatedTextTemplate damageNumber;
    float animatedTextMaxTime = 0.3f;
    float animatedTextOffsets = 0.3f;
    HealthBarTween potentialDamageTween;
    HealthBarTween healthIncreaseTween;
    HealthBarTween actualDamageTween;
    HealthBarTween shieldAppearTween;
    HealthBarTween shieldDisappearTween;
    HealthBarTween shieldDestroyTween;
    plat::Ref<plat::RectTransform> damageMaskRect;
    plat::Ref<plat::RectTransform> damageBarRect;
    plat::Ref<plat::RectTransform> healthMaskRect;
    plat::Ref<plat::RectTransform> healthBarRect;
    plat::Ref<plat::Image> shield;
    plat::Ref<plat::Text> shieldAmount;
    plat::Ref<plat::Text> healthAmount;
    plat::Ref<plat::RectTransform> healthEnd;
    plat::Ref<plat::RectTransform> damageEnd;

    plat::InjectOptional<ITargeting> Targeting;
    plat::InjectOptional<AnimatedTextSignal> NumberSignal;
    plat::InjectOptional<kestrel::context::ChangingSceneSignal> ChangingScene;
    plat::InjectOptional<kestrel::audio::IAudioPlayer> AudioPlayer;

    HealthBar();
    ~HealthBar() override;

    int PendingDamage() const override { return pendingHealth_ - health_; }
    int Max() const override { return max_; }
    void SetMax(int value) override;
    int NumShields() const override { return shields_; }
    void AddShields(int shields, bool showParticles, std::shared_ptr<HealthBarDecorator> magicObject) override;
    void AddShields(int shields, bool showParticles) override { AddShields(shields, showParticles, nullptr); }
    int Health() const override { return health_; }
    void ResetShields(bool damaged) override;
    void UpdateHealth() override { UpdateHealth(false); }
    void TargetFromDice(kestrel::engine::IComponent& targeter) override;
    void TargetShieldFromDice(kestrel::engine::IComponent& targeter) override;
    void TargetFromGrid(plat::GameObject& gameObject) override;
    plat::Ref<IParticleAttractor> ParticleAttractor() override;
    int Modify(int modification) override { return Modify(modification, false); }
    HealthModifiedEvent& HealthModified() override { return healthModified_; }
    bool Block() const override;
    void GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) override;

    int Modify(int modification, bool emitParticles);
    // Drops every shield point without animation and hides the shield; decorators stay.
    void ClearShields();
    bool Regenerate() const { return regenerate_; }
    void SetRegenerate(bool regenerate) { regenerate_ = regenerate; }
    // The child effects fly to, or none.
    plat::Ref<plat::GameObject> Target();
    bool ViewEnabled() const { return Enabled(); }

    // What the running modifications are, for the tests and the debug view.
    int MaxShields() const { return maxShields_; }
    int QueuedModifications() const { return static_cast<int>(queue_.size()); }

  protected:
    void Start() override;
    void LateUpdate() override;

  private:
    void ModifyHealth(int from, int to, int text, bool emitParticles);
    void UpdateHealth(bool instant);
    void ModifyShields(int delta, bool showNumber, bool emitParticles);
    void SetShieldPoints(int value);
    void AddBarModification(std::shared_ptr<BarModification> modification);
    void AddShieldModification(std::shared_ptr<BarModification> modification);
    void Enqueue(std::shared_ptr<BarModification> modification);
    void TweakModificationPos(BarModification& modification);
    void StartModification(const std::shared_ptr<BarModification>& modification);
    void OnChangingScene();
    void TweenHealthBar(float value);
    void TweenHealthBarDone();
    void TweenDamageBar(float value);
    void TweenDamageBarDone();
    void TweenShield(float value);
    void FadeShield(float value);
    void TweenShieldsDone();
    void SetShieldAlpha(float alpha);
    void TargetFrom(plat::GameObject& source, const plat::Ref<plat::GameObject>& target, bool fromDice);
    float Now() const;

    int max_ = 0;
    int health_ = 0;
    int pendingHealth_ = 0;
    int shields_ = 0;
    int maxShields_ = 0;
    float widthPerUnit_ = 0.0f;
    bool regenerate_ = false;
    float lastModTime_ = -1000.0f;
    float originOffset_ = 0.0f;
    std::deque<std::shared_ptr<BarModification>> queue_;
    std::shared_ptr<BarModification> barModification_;
    std::shared_ptr<BarModification> shieldModification_;
    std::unique_ptr<HealthBarBounds> maskBounds_, healthBounds_, damageMaskBounds_, damageBounds_;
    std::vector<std::shared_ptr<HealthBarDecorator>> magicShieldObjects_;
    HealthModifiedEvent healthModified_;
    bool listening_ = false;
};

// Applies the player's damage and sets up the bar when a level loads.
class HealthBarMediator : public HighlightableMediator<HealthBar> {
  public:
    plat::Inject<DamageSignal> Damaged;
    plat::Inject<IBattleRules> BattleRules;
    plat::Inject<LevelLoadedSignal> LevelReady;
    plat::Inject<IGameRecorder> GameRecorder;

    void OnRegister() override;

  private:
    void OnLevelReady(plat::Ref<IEpisode> episode, plat::Ref<LevelMeta> level, std::shared_ptr<Player> player);
    void OnDamaged(DamagePlayerPayload payload);
};

}  // namespace Harrowdel
