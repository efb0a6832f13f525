// The small parts of the pre-level dialog: a difficulty with its recommended power, the power meter whose mark
// shows how the team compares with it, a slot's ability area and the level-challenge chests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/engine/component.h"
#include "framework/engine/scroll_widgets.h"
#include "framework/engine/view_mediator.h"
#include "framework/io/resource_manager.h"
#include "framework/util/tween_settings.h"
#include "game/data/meta_recorder.h"
#include "game/level/core/level_challenges.h"
#include "game/meta/prelevel/prelevel_dialog.h"
#include "platform/tween/ease.h"

namespace plat {
class Image;
class ParticleSystem;
class RectTransform;
class Text;
}  // namespace plat

namespace Harrowdel {

// Shows the named sprite; an empty name or one the art lacks shows none.
void SetSpriteByName(plat::Image& image, const std::string& sprite);

// The meter's mark for a team against a reference power: the middle at equal power, the curve's offset to either
// side, clamped to the ends. A reference of 0 or less leaves the mark in the middle.
float PowerMeterValue(const plat::KeyedCurve& curve, int recommended, int team, float fixed);

class LevelDifficultySelector : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<plat::Text> recommendedLabel;
    plat::Ref<plat::Text> difficultyLabel;
    plat::Ref<plat::GameObject> scoreMultiplierContainer;
    plat::Ref<plat::Text> scoreMultiplierLabel;
    plat::Ref<ScrollRect2SnapTarget> snapTarget;
    plat::Ref<plat::GameObject> dim;
    plat::Ref<plat::Text> difficultyCalibrated;
    plat::Ref<plat::GameObject> recommendedBase;

    void Populate(int number, plat::Ref<ILevelDifficulty> difficulty, plat::Ref<ILevelStrength> strength,
                  bool calibrated);
    void SetAllowed(bool allowed);
    bool Allowed() const { return allowed_; }

    const plat::Ref<ILevelDifficulty>& LevelDifficulty() const { return levelDifficulty_; }
    const plat::Ref<ILevelStrength>& LevelStrength() const { return levelStrength_; }
    int Recommended() const { return recommended_; }
    int TeamPower() const;
    int PowerDifference() const { return TeamPower() - recommended_; }

  private:
    plat::Ref<ILevelDifficulty> levelDifficulty_;
    plat::Ref<ILevelStrength> levelStrength_;
    int recommended_ = 0;
    bool allowed_ = true;
};

// A horizontal bar with a mark that moves from its left edge (0) to its right edge (1).
class Meter : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<plat::RectTransform> background;
    plat::Ref<plat::RectTransform> indicator;
    kestrel::util::Tween updateTween;

    using Progress = std::function<void(float)>;
    void MoveTo(float value, bool animate, Progress progress = {}, float delay = -1.0f);
    // The mark's local x for a value.
    float GetPositionForValue(float value) const;
    float Value() const { return value_; }

  private:
    void AnimateTo(float value, Progress progress, float delay);
    void SetTo(float value, const Progress& progress);

    float value_ = 0.5f;
};

class PowerMeter : public Meter {
  public:
    plat::KeyedCurve powerVisualCurve;
    plat::Ref<plat::Text> teamPower;
    plat::Ref<plat::GameObject> teamPowerContainer;

    void SetPower(int recommended, int team, float fixed, bool animate, Progress progress = {}, float delay = -1.0f);
    void SetPowerVisible(bool visible);
    plat::Ref<plat::Text> TeamPower() const { return teamPower; }
};

class AbilityContainer : public kestrel::engine::EngineComponent, public IAbilityContainer {
  public:
    plat::Ref<plat::ParticleSystem> enabledParticles;
    plat::Ref<plat::RectTransform> abilityRequirement;

    void AddElement(const std::string& sprite) override;
    void Clear();
    bool AbilityEnabled() const override;
    void SetAbilityEnabled(bool enabled) override;
};

class IPrelevelChallenge {
  public:
    virtual ~IPrelevelChallenge() = default;
    virtual void SetChest(int number, const std::string& sprite) = 0;
};

// The level-challenge chests; what they show is set on the template.
class PrelevelChallenge : public kestrel::engine::EngineComponent, public IPrelevelChallenge {
  public:
    plat::Ref<plat::Image> chest1;
    plat::Ref<plat::Image> chest2;
    plat::Ref<plat::Image> chest3;

    // Numbers other than 1 to 3 do nothing; an empty sprite hides the chest.
    void SetChest(int number, const std::string& sprite) override;
};

// Gives the chest display the level's challenge; what the chests show is set on the design.
class PrelevelChallengeMediator : public ViewMediator<PrelevelChallenge> {
  public:
    plat::InjectOptional<IMetaRecorder> MetaRecorder;
    plat::InjectOptional<ILevelChallenger> Challenger;
    plat::InjectOptional<kestrel::io::IResourceManager> ResourceManager;
};

}  // namespace Harrowdel
