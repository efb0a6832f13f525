/*
 * Keeps the on/off state of two HUD buttons, swaps their icons and passes each change on through
 * callbacks. On registration the mediator decides whether the toggle is usable at all; if so, it
 * binds the callbacks to the swipe roller and the time changer through Init, otherwise it switches
 * the whole object off. Clicks and code go through the same toggle methods, so flag, icon and
 * callback change together.
 */
#include "game/level/views/hud/auto_play_toggle.h"

#include "game/level/core/phase_kinds.h"
#include "platform/core/reflect.h"
#include "platform/render/sprite_library.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace Harrowdel {

PLAT_REGISTER(AutoPlayToggle, kestrel::engine::EngineComponent, hideTween, hideDistance, autoPlayButton, autoPlayIcon,
              autoPlayEnabledIcon, autoPlayDisabledIcon, doubleSpeedButton, doubleSpeedIcon, doubleSpeedEnabledIcon,
              doubleSpeedDisabledIcon);

namespace {

// Leaves the image as it is when there is no sprite library or the sprite name is empty.
void ShowIcon(const plat::Ref<plat::Image>& image, const std::string& sprite) {
    if (!image) return;
    plat::render::SpriteLibrary* sprites = plat::render::SpriteLibrary::Current();
    if (sprites && !sprite.empty()) image->SetSprite(sprites->Find(sprite));
}

}  // namespace

// Neither callback runs here. The two enabled arguments decide whether a button shows, not whether
// its mode is on: both icons start in their disabled state, to match flags that start false.
void AutoPlayToggle::Init(bool autoPlayEnabled, std::function<void(bool)> onAutoPlayToggled, bool doubleSpeedEnabled,
                          std::function<void(bool)> onDoubleSpeedToggled) {
    onAutoPlay_ = std::move(onAutoPlayToggled);
    onDoubleSpeed_ = std::move(onDoubleSpeedToggled);
    if (autoPlayButton) {
        autoPlayButton->GameObject().SetActive(autoPlayEnabled);
        autoPlayButton->onClick.AddListener(this, &AutoPlayToggle::OnAutoPlayToggled);
    }
    ShowIcon(autoPlayIcon, autoPlayDisabledIcon);
    if (doubleSpeedButton) {
        doubleSpeedButton->GameObject().SetActive(doubleSpeedEnabled);
        doubleSpeedButton->onClick.AddListener(this, &AutoPlayToggle::OnDoubleSpeedToggled);
    }
    ShowIcon(doubleSpeedIcon, doubleSpeedDisabledIcon);
}

void AutoPlayToggle::OnAutoPlayToggled() {
    autoPlay_ = !autoPlay_;
    ShowIcon(autoPlayIcon, autoPlay_ ? autoPlayEnabledIcon : autoPlayDisabledIcon);
    if (onAutoPlay_) onAutoPlay_(autoPlay_);
}

void AutoPlayToggle::OnDoubleSpeedToggled() {
    doubleSpeed_ = !doubleSpeed_;
    ShowIcon(doubleSpeedIcon, doubleSpeed_ ? doubleSpeedEnabledIcon : doubleSpeedDisabledIcon);
    if (onDoubleSpeed_) onDoubleSpeed_(doubleSpeed_);
}

void AutoPlayToggle::Disable(bool hide) {
    // Going through the toggle also updates the icon and tells the roller. Without the check, a
    // call while auto play is off would switch it on.
    if (autoPlay_) OnAutoPlayToggled();
    // The target is relative to the present position: from y 100 with a distance of 300 it moves
    // to 400.
    if (hide) hideTween.MoveLocalY(GameObject(), GameObject().Transform().LocalPosition().y + hideDistance);
}

void AutoPlayToggleMediator::OnRegister() {
    ViewMediator<AutoPlayToggle>::OnRegister();
    const std::shared_ptr<Player>& player = PlayerRecord->Data();
    bool shown = false;
    if (AutoPlayFeature && player) {
        const ProgressRequirement& requirement = AutoPlayFeature->UnlockRequirement();
        int progress = player->progression.GetTotalProgress(requirement.mode);
        // This type stands when there is no recorder or no selected level.
        LevelType type = LevelType::Sagamap;
        if (MetaRecorder)
            if (const auto& selected = MetaRecorder->SelectedLevel()) type = selected->type;
        bool autoBlocked = AutoPlayFeature->IsAutoPlayBlockedFor(type);
        bool speedBlocked = AutoPlayFeature->IsDoubleSpeedBlockedFor(type);
        autoPlayRoller_ = plat::Cast<ISwipeRollerWithAutoPlay>(SwipeRoller.Get());
        // One allowed mode is enough, and Init then hides the other's button. A roller that does
        // not support auto play fails the cast and hides the whole toggle, double speed included.
        if (progress >= requirement.level && !(autoBlocked && speedBlocked) && autoPlayRoller_) {
            plat::Ref<ISwipeRollerWithAutoPlay> roller = autoPlayRoller_;
            plat::Ref<ITimeChanger> timeChanger = TimeChanger.Get();
            // Init has to come before the saved double speed is restored below: that toggle flips
            // the flag from false to true and reaches the time changer only through the callback
            // stored here.
            View()->Init(
                !autoBlocked,
                [roller](bool on) {
                    if (roller) roller->SetAutoPlayEnabled(on);
                },
                !speedBlocked,
                [timeChanger](bool on) {
                    if (timeChanger) timeChanger->SetDoubleSpeedEnabled(on);
                });
            // Restored even where the level's type hides the button.
            if (player->doubleSpeed) View()->OnDoubleSpeedToggled();
            PhaseSignal->AddListener(this, &AutoPlayToggleMediator::OnPhase);
            shown = true;
        }
    }
    if (!shown) View()->GameObject().SetActive(false);
}

void AutoPlayToggleMediator::OnPhase(plat::Ref<IPhase> phase, PhaseLifecycle lifecycle) {
    if (lifecycle != PhaseLifecycle::Start || !phase) return;
    bool win = static_cast<bool>(plat::Cast<IWinPhase>(phase));
    bool lose = static_cast<bool>(plat::Cast<ILosePhase>(phase));
    // End() is evaluated last, so it is called only when a win or lose phase starts.
    if ((win || lose) && LevelEnder->End()) View()->Disable(win);
}

}  // namespace Harrowdel
