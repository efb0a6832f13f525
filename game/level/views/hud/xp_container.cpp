/*
 * Keeps the experience total apart from what is displayed: modifiers hold back part of the total,
 * and counting one down lets the shown number, level and fill climb to it. A full reward raises
 * the total, slides the bar in, drains the source's label while the bar fills, then opens the
 * level-up dialog if one is due and settles the bar's place. Each stage hands on through a
 * promise, so cancelled or orphaned tweens have to settle theirs or the sequence stops. The
 * mediator starts the bar hidden with the loaded player's total.
 */
#include "game/level/views/hud/xp_container.h"

#include <algorithm>
#include <string>
#include <utility>

#include "framework/core/promise_util.h"
#include "framework/engine/layout_helpers.h"
#include "framework/engine/particle_helpers.h"
#include "game/dialogs/dialog.h"
#include "game/localization/lang.h"
#include "game/player/experience.h"
#include "platform/core/reflect.h"
#include "platform/core/resolved_promise.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(XpSource, plat::Component, xpText, fill, amount);
PLAT_REGISTER(XpContainer, BlurAware, contents, levelNumberText, experienceText, button, progressFill, particleStream,
              collectEffect, gainSound, fillLoopSound, collectionDuration, collectionDelay,
              collectionParticleEmissionTime, collectionParticleEmissionDelay);

void XpSource::Write() {
    if (xpText) xpText->SetText(std::to_string(amount));
}

void XpSource::SetAmount(int value) {
    amount = value;
    Write();
    if (fill) fill->SetFillAmount(1.0f);
    // A drain still running would overwrite the new amount on its next step, so the tweens on this
    // object end first.
    plat::Tweens().Cancel(&GameObject());
    // The cancelled drains never complete: their waiters (a reward's sequence) go on from here.
    for (const auto& drain : std::exchange(draining_, {}))
        if (drain->IsPending()) drain->Resolve();
}

glm::vec3 XpSource::Pos() {
    return xpText ? xpText->GameObject().Transform().Position() : GameObject().Transform().Position();
}

plat::Ref<plat::Promise<>> XpSource::Drain(float duration) {
    auto done = plat::MakePromise<>();
    // Settled drains are dropped here, which keeps the list from growing with every reward.
    std::erase_if(draining_, [](const auto& drain) { return !drain->IsPending(); });
    draining_.push_back(done);
    // The starting amount is kept apart because amount itself is overwritten at each step; scaling
    // that would compound.
    int full = amount;
    plat::tween::Value(plat::Tweens(), &GameObject(), 1.0f, 0.0f, duration,
                       [this, full](float value) {
                           if (fill) fill->SetFillAmount(value);
                           // Truncated toward zero: from 7, the halfway step shows 3. Steps that
                           // give the same whole number skip the text update.
                           int shown = static_cast<int>(static_cast<float>(full) * value);
                           if (shown == amount) return;
                           amount = shown;
                           Write();
                       })
        .OnComplete(this,
                    [this, done] {
                        amount = 0;
                        if (xpText) xpText->SetText("0");
                        done->Resolve();
                    })
        // A source that goes away mid-drain must not hold the reward's sequence for ever.
        .OnOwnerDestroyed(this, [done] {
            if (done->IsPending()) done->Resolve();
        });
    return done;
}

// With a total of 120 and modifiers of 30 and 10, the display reads 80.
int XpContainer::ShownXp() const {
    int shown = xp_;
    for (const auto& modifier : modifiers_) shown -= modifier->Amount;
    return shown;
}

void XpContainer::SetXp(int xp) {
    // xp_ starts at -1, so even a first total of 0 counts as a change and is drawn.
    if (xp == xp_) return;
    xp_ = xp;
    Redraw();
}

// The list and the caller share one modifier, so lowering its Amount during a fill changes
// ShownXp() directly.
std::shared_ptr<XpModifier> XpContainer::CreateModifier(int amount) {
    if (modifiers_.capacity() == 0) modifiers_.reserve(8);
    auto modifier = std::make_shared<XpModifier>(XpModifier{amount});
    modifiers_.push_back(modifier);
    return modifier;
}

std::shared_ptr<XpModifier> XpContainer::HoldBack(int amount) {
    // If the record already reads 150 after a reward of 30, the bar takes 150 and holds back 30,
    // so it still shows 120.
    if (ExperienceService) xp_ = ExperienceService->TotalExperience();
    return CreateModifier(amount);
}

void XpContainer::Redraw() {
    if (!ExperienceService) return;
    int shown = ShownXp();
    // The level comes from the shown experience, not from xp_, so the number climbs during a fill
    // as each threshold is passed.
    int level = ExperienceService->GetLevelForTotalXp(shown);
    if (levelNumberText) levelNumberText->SetText(std::to_string(level));
    // Returns before the cost of a next level is asked for.
    if (ExperienceService->IsMaxLevelForTotalXp(shown)) {
        if (experienceText) experienceText->SetText("Max");
        if (progressFill) progressFill->SetFillAmount(1.0f);
        return;
    }
    int remainder = ExperienceService->GetXpRemainder(shown);
    int needed = ExperienceService->GetXpRequiredForLevel(level + 1);
    std::string unit = Lang ? Lang->XPShort() : std::string("XP");
    if (experienceText) experienceText->SetText(std::to_string(remainder) + "/" + std::to_string(needed) + " " + unit);
    if (progressFill)
        progressFill->SetFillAmount(needed > 0 ? static_cast<float>(remainder) / static_cast<float>(needed) : 1.0f);
}

glm::vec2 XpContainer::Position(bool visible) {
    auto* rect = dynamic_cast<plat::RectTransform*>(&GameObject().Transform());
    if (!rect) return glm::vec2(0.0f);
    glm::vec2 at = rect->AnchoredPosition();
    // The first y seen is kept as the shown place, so this has to run before the bar is first
    // moved away.
    if (!showPosY_) showPosY_ = at.y;
    if (visible) return {at.x, *showPosY_};
    // Hidden, the bar and its badge stand wholly above the screen's top edge, however far a safe area lowered
    // the panel.
    return {at.x, std::max(2.5f * rect->Rect().height, at.y + kestrel::ui::RiseToClearCanvasTop(*rect))};
}

// Keeps a hidden bar off screen when its surroundings change after it was placed. A shown bar and
// a running slide are left alone, and a clearing of 0 or less means the bar is already out of
// sight.
void XpContainer::LateUpdate() {
    BlurAware::LateUpdate();
    if (visibility_ || slide_.IsRunning()) return;
    auto* rect = dynamic_cast<plat::RectTransform*>(&GameObject().Transform());
    if (!rect) return;
    // One measure a frame serves both the test and the place.
    const float clearing = kestrel::ui::RiseToClearCanvasTop(*rect);
    if (clearing <= 0.0f) return;
    const glm::vec2 at = rect->AnchoredPosition();
    // Recorded before the move below, or the hidden place would later pass for the shown one.
    if (!showPosY_) showPosY_ = at.y;
    rect->SetAnchoredPosition({at.x, std::max(2.5f * rect->Rect().height, at.y + clearing)});
}

plat::Ref<plat::Promise<>> XpContainer::SetVisibility(bool visibility, bool instant) {
    // A bar already heading for that state answers at once, even while its slide is still running.
    if (visibility == visibility_) return plat::ResolvedPromise();
    glm::vec2 target = Position(visibility);
    visibility_ = visibility;
    // Only the slide stops: a fill running on the same object must still complete. Whoever waited for the slide
    // cut short goes on: the bar now heads for where the later call sends it.
    slide_.Cancel();
    if (auto earlier = std::exchange(slideDone_, nullptr); earlier && earlier->IsPending()) earlier->Resolve();
    auto* rect = dynamic_cast<plat::RectTransform*>(&GameObject().Transform());
    if (instant || !rect) {
        if (rect) rect->SetAnchoredPosition(target);
        return plat::ResolvedPromise();
    }
    auto done = plat::MakePromise<>();
    slideDone_ = done;
    auto settle = [done] {
        if (done->IsPending()) done->Resolve();
    };
    slide_ = plat::tween::MoveRect(plat::Tweens(), *rect, target, 0.3f);
    slide_.OnComplete(this, settle).OnOwnerDestroyed(this, settle);
    return done;
}

// Here the total is raised by the source's amount, so the modifier should hold back the same
// amount: from 100 with a reward of 20, the bar reads 100 until the fill carries it to 120. A
// missing or empty source ends the call at once, with no slide and no dialog.
plat::Ref<plat::Promise<>> XpContainer::Collect(const plat::Ref<XpSource>& source, std::shared_ptr<XpModifier> modifier,
                                                ExperienceLevelUpInfo levelUpInfo, bool hideAfter) {
    int n = source ? source->Amount() : 0;
    if (n < 1) return plat::ResolvedPromise();
    xp_ += n;
    auto done = plat::MakePromise<>();
    plat::Ref<XpSource> from = source;
    SetVisibility(true, false)->Then(this, [this, from, modifier, levelUpInfo, hideAfter, done] {
        // The label drains and the bar fills side by side; the dialog waits for both.
        std::vector<plat::Ref<plat::Promise<>>> both{from->Drain(collectionDuration), Collect(modifier, from->Pos())};
        kestrel::promise::PromiseUtil::All(both)->Then(this, [this, levelUpInfo, hideAfter, done] {
            auto slideOut = [this, hideAfter, done] {
                // Without hideAfter this asks for the state the bar is already in, which settles
                // at once, so done is answered on either path.
                SetVisibility(!hideAfter, false)->Then(this, [done] { done->Resolve(); });
            };
            if (levelUpInfo.didLevelUp() && LevelUpDialog) {
                LevelUpDialog->DirectOpen(LevelUpDialogArgs{levelUpInfo, false})->Finally(this, slideOut);
                return;
            }
            slideOut();
        });
    });
    return done;
}

// Unlike the full reward, this leaves xp_ alone, since HoldBack took the record's total
// beforehand. A null modifier skips the fill, but a gained level still opens the dialog.
plat::Ref<plat::Promise<>> XpContainer::CollectHeld(std::shared_ptr<XpModifier> modifier, glm::vec3 origin,
                                                    ExperienceLevelUpInfo levelUp) {
    plat::Ref<plat::Promise<>> filled = modifier ? Collect(std::move(modifier), origin) : plat::ResolvedPromise();
    if (!levelUp.didLevelUp() || !LevelUpDialog) return filled;
    auto done = plat::MakePromise<>();
    filled->Then(this, [this, levelUp, done] {
        LevelUpDialog->DirectOpen(LevelUpDialogArgs{levelUp, false})->Finally(this, [done] {
            if (done->IsPending()) done->Resolve();
        });
    });
    return done;
}

plat::Ref<plat::Promise<>> XpContainer::Collect(std::shared_ptr<XpModifier> modifier, glm::vec3 from) {
    // Creating a modifier draws nothing, so the display is brought up to date before the count
    // begins.
    Redraw();
    if (AudioPlayer && gainSound)
        if (plat::AudioClipPtr clip = gainSound->Clip())
            AudioPlayer->Play(clip, "Sfx", collectionParticleEmissionDelay);
    // Both endings of the tween hold a copy of finish, and the shared handle lets either one stop
    // the same loop.
    auto loop = std::make_shared<kestrel::audio::SoundHandle>();
    if (AudioPlayer && fillLoopSound)
        if (plat::AudioClipPtr clip = fillLoopSound->Clip())
            *loop = AudioPlayer->PlayOnLoop(clip, "Sfx", 0.0f, collectionDelay);
    int amount = modifier ? modifier->Amount : 0;
    auto filled = plat::MakePromise<>();
    auto finish = [this, modifier, loop, filled] {
        if (loop->IsPlaying()) loop->Stop();
        // Removing the modifier releases whatever it still holds back, so a fill cut short leaves
        // nothing withheld from the total.
        std::erase(modifiers_, modifier);
        if (filled->IsPending()) filled->Resolve();
    };
    // With 50 held back, the halfway step leaves 25, so the display has gained 25 by then;
    // redrawing at each step carries it through several levels if need be.
    plat::tween::Value(plat::Tweens(), &GameObject(), static_cast<float>(amount), 0.0f, collectionDuration,
                       [this, modifier](float value) {
                           if (modifier) modifier->Amount = static_cast<int>(value);
                           Redraw();
                       })
        .SetDelay(collectionDelay)
        .OnComplete(this, finish)
        // Cancelled with the scene: still let go of the modifier and answer the caller.
        .OnOwnerDestroyed(this, finish);
    if (Effect* effect = collectEffect.Get(); effect && contents) effect->Play(contents);
    auto particlesDone = plat::MakePromise<>();
    if (particleStream && amount > 0) {
        particleStream->Emit(amount, from, collectionParticleEmissionTime, collectionParticleEmissionDelay)
            ->Then(this, [this, particlesDone] {
                Redraw();
                particlesDone->Resolve();
            });
    } else {
        // With no particles to fly, this half settles at once and the caller waits for the fill
        // alone.
        particlesDone->Resolve();
    }
    std::vector<plat::Ref<plat::Promise<>>> both{filled, particlesDone};
    plat::Ref<plat::Promise<>> all = kestrel::promise::PromiseUtil::All(both);
    return all;
}

void XpContainer::GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) {
    result.clear();
    result.push_back(plat::Ref<plat::GameObject>(&GameObject()));
}

bool XpContainer::DoBlur(IDialog& dialog) {
    return !dialog.ShowResources();
}

void LevelXpContainerMediator::AwakeAndRegistered() {
    if (view->button) view->button->SetInteractable(false);
    // visibility_ starts true, so this call is not taken for a repeat; it also records the bar's
    // placed y before moving it.
    view->SetVisibility(false, true);
    // Without a loaded player (a content check) there is no experience to show.
    if (!SyncedPlayer || !SyncedPlayer->IsLoaded()) return;
    if (plat::Ref<IExperience> experience = view->Experience()) view->SetXp(experience->TotalExperience());
}

}  // namespace Harrowdel
