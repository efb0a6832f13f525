/*
 * Implements the quest row and its reward icons as thin wrappers around text, image and tween
 * objects. Most parts are optional, and a setter whose part is missing does nothing. The icon's
 * text doubles as the store of its amount, which is parsed back when asked for. The row's two
 * animations, the button pulse and the fold, both put back the scale or size they changed, so the
 * row can be shown again.
 */
#include "game/quests/screens/quest_row.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "game/level/views/hud/xp_container.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(QuestRewardComponent, kestrel::engine::EngineComponent, amount, rewardImage);
PLAT_REGISTER(QuestComponent, kestrel::engine::EngineComponent, claimButton, progressMeter, progress, progressText,
              rewards, title, description, animateBgColor, cg, bgImage);

// Parses the leading digits of the shown text: "25" gives 25 and "12/20" gives 12. Text that is
// empty, starts with something other than a number or overflows an int gives 0.
int QuestRewardComponent::Amount() const {
    if (!amount) return 0;
    const std::string& text = amount->Content();
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() ? value : 0;
}

void QuestRewardComponent::SetAmount(int value) {
    value = std::max(value, 0);
    if (amount) amount->SetText(std::to_string(value));
    if (plat::Ref<Harrowdel::XpSource> source = XpSource()) source->amount = value;
}

void QuestRewardComponent::SetRewardImage(const plat::render::SpriteRef& sprite) {
    if (!rewardImage) return;
    rewardImage->SetSprite(sprite);
    rewardImage->SetPreserveAspect(true);
}

// The source is looked up on first use and kept; while none is found, each call looks again.
plat::Ref<Harrowdel::XpSource> QuestRewardComponent::XpSource() {
    if (!xpSource_) xpSource_ = GameObject().GetComponent<Harrowdel::XpSource>();
    return xpSource_;
}

void QuestComponent::Awake() {
    EngineComponent::Awake();
    // Stays null when the object has no rectangle transform; Hide then skips the fold and switches
    // the row off at once.
    rt_ = plat::Ref<plat::RectTransform>(dynamic_cast<plat::RectTransform*>(&GameObject().Transform()));
    if (!cg) cg = GameObject().GetComponent<plat::CanvasGroup>();
    if (!bgImage) bgImage = GameObject().GetComponent<plat::Image>();
}

std::string QuestComponent::Title() const {
    return title ? title->Content() : std::string();
}

void QuestComponent::SetTitle(const std::string& text) {
    if (title) title->SetText(text);
}

std::string QuestComponent::Description() const {
    return description ? description->Content() : std::string();
}

void QuestComponent::SetDescription(const std::string& text) {
    if (description) description->SetText(text);
}

std::vector<plat::Ref<QuestRewardComponent>> QuestComponent::Rewards() const {
    std::vector<plat::Ref<QuestRewardComponent>> found;
    if (!rewards) return found;
    for (plat::Transform* child : rewards->Children())
        if (auto icon = child->GameObject().GetComponent<QuestRewardComponent>()) found.push_back(icon);
    return found;
}

// The label is searched for under the button once and then reused.
void QuestComponent::SetButtonText(const std::string& text) {
    if (!buttonLabel_ && claimButton) buttonLabel_ = claimButton->GameObject().GetComponentInChildren<plat::Text>(true);
    if (buttonLabel_) buttonLabel_->SetText(text);
}

void QuestComponent::SetProgressMeterActive(bool enabled) {
    if (progressMeter) progressMeter->GameObject().SetActive(enabled);
}

// Needs both the bar and its text, or neither changes. Only the text is capped: 12 of 10 reads
// "10/10", while fill is passed on as given.
void QuestComponent::SetProgress(int current, int max, float fill) {
    if (!progress || !progressText) return;
    progress->SetFillAmount(fill);
    progressText->SetText(fmt::format(progressFormat, std::min(current, max), max));
}

void QuestComponent::PulsateClaimButton(const kestrel::util::Tween& tween, float claimButtonScale) {
    // The stored id marks the pulse as taken. Only CancelClaimButtonPulse clears it, so new
    // settings take effect only after a cancel.
    if (!claimButtonPulse_.IsNone() || !claimButton) return;
    plat::Tween pulse =
        plat::tween::Scale(plat::Tweens(), claimButton->Transform(), glm::vec3(claimButtonScale), tween.Duration());
    if (std::optional<plat::Ease> ease = kestrel::util::ToEngineEase(tween.Easing())) pulse.SetEase(*ease);
    pulse.SetDelay(tween.Delay()).SetPingPong();
    claimButtonPulse_ = pulse.Id();
}

void QuestComponent::CancelClaimButtonPulse() {
    if (claimButtonPulse_.IsNone()) return;
    plat::Tweens().Cancel(claimButtonPulse_);
    claimButtonPulse_ = {};
    // A cancelled tween can leave the button at any size in between, so the scale is set back to
    // 1.
    if (claimButton) claimButton->Transform().SetLocalScale(glm::vec3(1.0f));
}

plat::Ref<plat::Promise<>> QuestComponent::Hide(float time) {
    auto done = plat::MakePromise<>();
    if (!rt_) {
        GameObject().SetActive(false);
        done->Resolve();
        return done;
    }
    // A row in a list takes its height from its layout element; a free one from its own rectangle.
    plat::Ref<plat::LayoutElement> element = GameObject().GetComponent<plat::LayoutElement>();
    const glm::vec2 size = rt_->SizeDelta();
    const glm::vec2 preferred = element ? element->PreferredSize() : glm::vec2(-1.0f);
    // A layout element with a negative preferred height sets no height, so the rectangle's own is
    // used: 120 folds from 120 through the element, -1 folds the rectangle from its current
    // height.
    const float height = element && preferred.y >= 0.0f ? preferred.y : rt_->Rect().height;
    // The content vanishes at once; what the fold animates is the space it leaves, closing up.
    if (cg) cg->SetAlpha(0.0f);
    auto step = [this, element, size, preferred](float h) {
        if (element && preferred.y >= 0.0f)
            element->SetPreferredSize({preferred.x, h});
        else
            rt_->SetSizeDelta({size.x, h});
    };
    plat::Tween fold = plat::tween::Value(plat::Tweens(), this, height, 0.0f, time, step);
    fold.SetEase(plat::Ease::InOutCubic).OnComplete(this, [this, element, size, preferred, done] {
        // The row goes inactive before alpha and size are restored, so it does not flash back at
        // full height. The promise resolves last, so whoever waits finds the row ready to be
        // filled again.
        GameObject().SetActive(false);
        if (cg) cg->SetAlpha(1.0f);
        rt_->SetSizeDelta(size);
        if (element) element->SetPreferredSize(preferred);
        done->Resolve();
    });
    return done;
}

void QuestComponent::ClaimAnimationCompleted() {
    if (cg) cg->SetAlpha(1.0f);
    if (animateBgColor && bgImage) bgImage->SetColour(glm::vec4(1.0f));
}

}  // namespace Harrowdel
