// One quest row of the quest screens (title, description, a progress meter with its "current/target" text, the
// reward icons of the step shown and a claim button that can pulse), and the reward icon under it. The screens fill
// the rows and drive their animations; a row holds no quest logic.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/engine/component.h"
#include "framework/util/tween_settings.h"
#include "platform/core/promise.h"
#include "platform/render/sprite_library.h"
#include "platform/tween/tween_engine.h"

namespace plat {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace plat

namespace Harrowdel {

class IQuest;
class IQuestReward;
class XpSource;

class IQuestRewardComponent {
  public:
    virtual ~IQuestRewardComponent() = default;
};

// A reward icon: its picture and amount. Every icon carries the experience source from which experience flies to
// the bar.
class QuestRewardComponent : public kestrel::engine::EngineComponent, public IQuestRewardComponent {
  public:
    plat::Ref<plat::Text> amount;
    plat::Ref<plat::Image> rewardImage;
    std::shared_ptr<const IQuestReward> Reward;

    // The number the icon shows.
    int Amount() const;
    // Shows the amount, 0 for a negative one, also on the experience source.
    void SetAmount(int value);
    void SetRewardImage(const plat::render::SpriteRef& sprite);
    plat::Ref<Harrowdel::XpSource> XpSource();

  private:
    plat::Ref<Harrowdel::XpSource> xpSource_;
};

class IQuestComponent {
  public:
    virtual ~IQuestComponent() = default;
};

class QuestComponent : public kestrel::engine::EngineComponent, public IQuestComponent {
  public:
    static constexpr const char* progressFormat = "{}/{}";

    plat::Ref<plat::Button> claimButton;
    plat::Ref<plat::RectTransform> progressMeter;
    plat::Ref<plat::Image> progress;
    plat::Ref<plat::Text> progressText;
    plat::Ref<plat::RectTransform> rewards;
    plat::Ref<plat::Text> title;
    plat::Ref<plat::Text> description;
    // Whether the claim animation tints the background, which must then be reset.
    bool animateBgColor = false;
    plat::Ref<plat::CanvasGroup> cg;
    plat::Ref<plat::Image> bgImage;
    plat::Ref<IQuest> Quest;

    std::string Title() const;
    void SetTitle(const std::string& text);
    std::string Description() const;
    void SetDescription(const std::string& text);
    const plat::Ref<plat::Button>& ClaimButton() const { return claimButton; }
    const plat::Ref<plat::RectTransform>& RewardsContainer() const { return rewards; }
    // The reward icons under the reward container, in their order.
    std::vector<plat::Ref<QuestRewardComponent>> Rewards() const;

    void SetButtonText(const std::string& text);
    void SetProgressMeterActive(bool enabled);
    // The bar at fill, and the smaller of current and max, "/" and max.
    void SetProgress(int current, int max, float fill);
    // Pulses the claim button's scale to claimButtonScale and back, once: a second call while it runs does nothing.
    void PulsateClaimButton(const kestrel::util::Tween& tween, float claimButtonScale);
    void CancelClaimButtonPulse();
    bool Pulsing() const { return !claimButtonPulse_.IsNone(); }
    // Folds the row away over time seconds; settles with the row inactive, at full alpha and its old height.
    plat::Ref<plat::Promise<>> Hide(float time);
    void ClaimAnimationCompleted();

  protected:
    void Awake() override;

  private:
    plat::Ref<plat::RectTransform> rt_;
    plat::Ref<plat::Text> buttonLabel_;
    plat::TweenId claimButtonPulse_;
};

}  // namespace Harrowdel
