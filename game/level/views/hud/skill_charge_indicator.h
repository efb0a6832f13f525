// A die's skill charge in the dice tray: it holds the count, shows "value/max", pulses while it climbs and brightens
// while it is an action's focus; its one ingredient icon can be matched by rolled faces.
#pragma once

#include "framework/engine/view_mediator.h"
#include "game/data/feature_records.h"
#include "game/data/in_game_settings.h"
#include "game/data/meta_recorder.h"
#include "game/level/core/dice_container.h"
#include "game/level/core/level_signals.h"
#include "game/level/views/hud/ingredient.h"
#include "platform/inject/inject.h"

namespace plat {
class Text;
}

namespace Harrowdel {

class SkillChargeIndicator : public kestrel::engine::EngineComponent, public ISkillChargeIndicator {
  public:
    SkillChargeType type = SkillChargeType::Spirit;
    plat::Ref<Harrowdel::Ingredient> ingredient;
    // The skill charge recipe that charges the indicator: its charge faces and charge type.
    plat::Ref<Recipe> recipe;
    plat::Ref<plat::Text> label;
    bool isInBackRow = false;
    std::string matchSprite;
    ChargeAnimParams animParams;

    plat::Ref<IDiceView> Dice() const override { return dice_; }
    void SetDice(plat::Ref<IDiceView> dice) { dice_ = std::move(dice); }
    SkillChargeType Type() const override { return type; }
    bool Full() const override { return value_ >= max_; }
    int Value() const override { return value_; }
    int Max() const override { return max_; }
    plat::Ref<IIngredient> Ingredient() const override { return ingredient; }
    void SetColors(glm::vec4 mainColor, glm::vec4 outlineColor) override;
    bool Charged(int amount) const override { return amount >= max_; }
    plat::Ref<plat::Promise<>> ChargeBy(int amount, plat::Ref<IAnimatedText> chargeNumber, bool animate) override;
    plat::Ref<plat::Promise<>> ChargeTo(int amount, plat::Ref<IAnimatedText> chargeNumber, bool animate) override;
    void RequestHighlight(bool highlight, bool animate) override;
    float GetAnimDuration(int toValue) const override;
    void InitValues(int max);
    const std::string& MatchSprite() const override { return matchSprite; }

    void GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) override;
    void GetIngredients(std::vector<plat::Ref<IIngredient>>& result) override;
    bool RecipeFull() override { return false; }
    std::vector<GameObjectRef> RecipeObjects() override;
    plat::Ref<IRecipe> GetRecipe() override;
    bool PartlyMatched() override { return false; }
    // An indicator anchors no effect.
    plat::Ref<EffectTarget> Target(kestrel::engine::IComponent&) override { return {}; }
    plat::Ref<EffectTarget> Target(const GameObjectRef&, const std::vector<GameObjectRef>*) override { return {}; }
    plat::Ref<EffectTarget> TargetWithCameras(const plat::Ref<kestrel::engine::ICamera>&,
                                              const plat::Ref<kestrel::engine::ICamera>&, const IHasPlane&,
                                              const GameObjectRef&) override {
        return {};
    }
    bool ViewEnabled() const { return Enabled(); }
    // The pulses of an animation of that length: rounded half to even, at least one.
    static int PulseCount(float duration, float pulseDuration);

  private:
    plat::Ref<plat::Promise<>> Charge(int to, bool animate);
    void ShowLabel(int value);
    void ApplyColors(glm::vec4 main, glm::vec4 outline, bool animate);

    plat::Ref<IDiceView> dice_;
    int value_ = 0;
    int max_ = 0;
    int highlightRequestCount_ = 0;
    glm::vec4 mainColor_{1.0f};
    glm::vec4 outlineColor_{0.0f, 0.0f, 0.0f, 1.0f};
};

class SkillChargeIndicatorMediator : public ViewMediator<SkillChargeIndicator> {
  public:
    plat::Inject<LevelReadySignal> LevelInit;
    plat::InjectOptional<IMetaRecorder> MetaRecorder;
    plat::Inject<SkillChargedSignal> ChargeSignal;
    plat::InjectOptional<IDiceFeature> DiceFeature;
    plat::InjectOptional<IInGameSettings> InGameSettings;

    void OnRegister() override;

  private:
    void OnLevelReady(plat::Ref<LevelMeta> level);
};

}  // namespace Harrowdel
