// The titan on the board: a monster several cells wide and high whose body cells carry target areas (shields that
// stop a hit, critical areas that multiply it), whose attack and the camera shake of its blow grow with every turn,
// and which reports every hit it takes for the fight's damage count. Its mediator shows those hits as numbers.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "framework/core/range.h"
#include "game/effects/effect.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/monster_status.h"
#include "game/level/core/titan_recorder.h"
#include "game/level/core/titan_view.h"
#include "game/level/views/monster_health_bar.h"
#include "game/level/views/monster_view.h"
#include "game/localization/lang.h"
#include "platform/core/color.h"
#include "platform/scene/routine.h"

namespace plat {
class SpriteRenderer;
}

namespace Harrowdel {

class ITargeting;
class ITimeChanger;
class ITileView;
class IDiceView;
class ModifiableCameraShakeEffect;
class TitanTargetArea;
class TitanTargetAreaHighlighter;
class TitanTargetTweenPulser;
class SkillExecutedSignal;
enum class DiceState;

// The titan's growing attack: each step of its counter adds damageIncrease to its attack's multiplier.
class TitanAttackStatus : public plat::Object, public IMonsterStatus {
  public:
    TitanAttackStatus(float damageIncrease, std::string name)
        : damageIncrease_(damageIncrease), name_(std::move(name)) {}

    int AttackCounter() const { return attackCounter_; }
    void SetAttackCounter(int value) { attackCounter_ = value; }
    float ExtraDamageMultiplier() const { return damageIncrease_ * static_cast<float>(attackCounter_); }

    bool IsBuff() const override { return true; }
    const std::string& Name() const override { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int IndicatorNumber() const override { return attackCounter_; }
    // (damageIncrease x counter + 1) x value, halves to even.
    int ModifyAttackStrength(int value) const override;

  private:
    float damageIncrease_ = 0.0f;
    std::string name_;
    int attackCounter_ = 0;
};

// The titan's hit points as one fill, which a count of hearts could never show.
class TitanHealthBar : public MonsterHealthBarBase {
  public:
    plat::Ref<plat::SpriteRenderer> hpContainer;
    plat::Ref<plat::SpriteRenderer> hpFill;
    int max = 0;

    int Max() const override { return max; }
    void SetMax(int value) override;
    int AbsoluteMax() const override { return 2147483647; }
    int AbsoluteMaxValue() const override { return 2147483647; }
    using MonsterHealthBarBase::SetValue;
    plat::Ref<plat::Promise<>> SetValue(int value, float delay, plat::Ref<IEffect> effect) override;
    void SetValueInstant(int value) override;
    void Initialize(int value) override;
    void UpdateSortingLayers() override;

  private:
    void Change(int value);
    void Redraw();
};

class TitanView : public MonsterView, public virtual ITitanView {
  public:
    using OnDamageCallback =
        plat::Event<plat::Ref<ITileView>, glm::vec3, int /*totalDamage*/, bool /*skill*/, bool /*crit*/>;

    plat::InjectOptional<ILang> Lang;

    plat::Ref<plat::Transform> targetAreaContainer;
    AnimatedTextTemplate damageNumber;
    AnimatedTextTemplate critNumber;
    plat::Color damageNumberColor{1.0f, 1.0f, 1.0f, 1.0f};
    plat::Color critNumberColor{1.0f, 0.8f, 0.2f, 1.0f};
    plat::Color shieldNumberColor{0.6f, 0.6f, 0.6f, 1.0f};
    float damageIncrease = 0.05f;
    std::vector<plat::Ref<TitanTargetAreaHighlighter>> targetAreaHighlighters;
    plat::Ref<plat::Transform> statusIndicatorParent;
    float startCameraShakeAmplitude = 0.1f;
    float stepCameraShakeAmplitude = 0.02f;
    int effectIncreaseMaxSteps = 10;
    plat::Ref<TitanTargetTweenPulser> targetAreaPulser;
    kestrel::util::Range damageVarianceMultiplier{1.0f, 1.0f, 2};
    float exposeReturnTime = 0.5f;
    float afterHitReturnTime = 0.4f;
    EffectHandle enableCritSound;
    EffectHandle enableShieldSound;
    EffectHandle hitCritSound;
    EffectHandle hitShieldSound;
    EffectHandle hitSound;
    EffectHandle shuffleSound;

    // Finds the shake of the titan's blow, which its counter makes stronger, and sets it to its first strength.
    void Init();
    OnDamageCallback& OnDamage() { return onDamage_; }
    void HandleDamagedCritAreas();
    void ResumeCritPulseAfterSkill();
    void ResumeCritPulse();

    int TargetAreaCount() const { return static_cast<int>(targetAreas_.size()); }
    int CritAreaCount() const;
    int ShieldAreaCount() const;
    int ExposableCritAreaCount() const;
    int RecoverableShieldAreaCount() const;
    const std::vector<plat::Ref<TitanTargetArea>>& TargetAreas() const { return targetAreas_; }
    plat::Ref<TitanTargetArea> AreaAt(Coordinate coordinate) const;
    const plat::Ref<TitanAttackStatus>& Status() const { return status_; }
    bool RecipeVisible() const { return recipeVisible_; }
    plat::Ref<ModifiableCameraShakeEffect> AttackCameraShake() const { return attackCameraShake_; }

    // ITitanView
    plat::Ref<OccupantSpawnSettings> SpawnSettings() override;
    plat::Ref<plat::IPromise<>> ExposeCritAreas(bool all, int count) override;
    void RecoverExposedShields(int count) override;
    void RecoverDestroyedShields(int count) override;
    float UpdateTargetAreas() override;
    void IncreaseDamage(int amount) override;
    bool IsShield(Coordinate coordinate) override;
    bool ExposeShield(Coordinate coordinate, std::function<void()> onComplete) override;
    void RecoverShield(Coordinate coordinate) override;
    bool IsPermanentShield(Coordinate coordinate) override;
    // The highlight group of the cell, readied with its area; none when no highlighter stands for it.
    plat::Ref<IHighlightable> GetHighlightables(Coordinate coordinate);
    void ShowCrits() override;
    void RecordHitPointOffset(glm::vec3 offset) override { hitPointOffsets_.push_back(offset); }

    // The titan's cells are aimed at one by one.
    bool HasSubTargets() const override { return true; }
    void GetTargetLocations(Coordinate target, std::vector<Coordinate>& result) const override;
    plat::Transform* StatusIndicatorParent() override;
    void InitPosition(glm::vec2 tileSize) override;
    int GetTotalDamage(int initialDamage, Coordinate target, const plat::Ref<plat::Object>& extraPayload) override;
    void DamageInflicted(Coordinate target, const plat::Ref<ITileView>& targetTile, int totalDamage,
                         const plat::Ref<plat::Object>& extraPayload) override;

  private:
    Coordinate GetOffset(Coordinate coordinate) const {
        return {coordinate.x - Location().x, coordinate.y - Location().y};
    }
    void PlayOnce(const EffectHandle& sound, int& lastFrame);
    bool ToggleTargetArea(bool toCrit, bool playSound);
    void MoveTargetArea(TitanTargetArea& area);
    void UpdateRecipeVisibility();
    plat::Routine HitWait();
    plat::Routine ResumePulseWhenStill();
    plat::Routine MovingCritsWait();
    plat::Routine ExposeRoutine(bool all, int count, plat::Ref<plat::Promise<>> done);

    std::vector<plat::Ref<TitanTargetArea>> targetAreas_;
    std::vector<plat::Ref<TitanTargetArea>> disabledTargetAreas_;
    plat::Ref<TitanAttackStatus> status_;
    plat::Ref<ModifiableCameraShakeEffect> attackCameraShake_;
    plat::RoutineHandle hitTargetWaitRoutine_;
    plat::RoutineHandle resumePulseRoutine_;
    bool animatingHitTargets_ = false;
    bool movingCrits_ = false;
    int lastEnableCrit_ = -1;
    int lastEnableShield_ = -1;
    int lastHitCrit_ = -1;
    int lastHitShield_ = -1;
    int lastHit_ = -1;
    int lastShuffle_ = -1;
    std::vector<glm::vec3> hitPointOffsets_;
    OnDamageCallback onDamage_;
    bool recipeVisible_ = true;
};

// Shows each hit on the titan as a number, counts it for the fight, and keeps double speed off once it falls.
class TitanMediator : public MonsterMediator<TitanView> {
  public:
    plat::Inject<AnimatedTextSignal> NumberSignal;
    plat::InjectOptional<ITargeting> Targeting;
    plat::Inject<SkillExecutedSignal> SkillExecutedSignal;
    plat::InjectOptional<ITitanRecorder> TitanRecorder;
    plat::InjectOptional<LevelDiceViews> Dice;
    plat::InjectOptional<ITimeChanger> TimeChanger;

    void OnRegister() override;
    void OnRemove() override;

    void OnSkillExecuted(plat::Ref<IDiceView> dice);
    void OnDiceStateChange(plat::Ref<IDiceView> dice, DiceState from, DiceState to);
    void OnDamage(plat::Ref<ITileView> targetTile, glm::vec3 offset, int totalDamage, bool skill, bool crit);

  private:
    bool skillLaunched_ = false;
};

}  // namespace Harrowdel
