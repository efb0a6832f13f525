/*
 * Switches the map between progression modes behind a fade to black and shows or hides objects by
 * the mode in view. The view holds the button, its lock and the fader; its mediator checks
 * visibility every frame and runs the switch as a routine. That routine changes the mode while the
 * screen is covered and then dispatches ModeChanged. VisibilityBasedOnMapMode listens to that
 * signal and updates its canvas group and particles.
 */
#include "game/meta/modes/map_mode_toggle.h"

#include "framework/core/log.h"
#include "framework/engine/text_helpers.h"
#include "platform/core/reflect.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(MapModeToggle, kestrel::engine::EngineComponent, mapCanvas, hud, canvasGroup, button, contents, lockRoot,
              levelRequirement, faderPrefab, fadeToBlackTime, fadeFromBlackTime, mapMode);
PLAT_REGISTER(MapModeToggleMediator, plat::Component);
PLAT_REGISTER(VisibilityBasedOnMapMode, kestrel::engine::EngineComponent, requiredMode, requireAnyModeExcept,
              askForModeFrom, particleSystem);

void MapModeToggle::Awake() {
    EngineComponent::Awake();
    if (button) button->onClick.AddListener(this, &MapModeToggle::OnClick);
}

bool MapModeToggle::ShouldBeVisible() const {
    // An unset hud or mapCanvas counts as on, so a toggle without them is not hidden for that
    // reason.
    bool hudOn = !hud || hud->ActiveInHierarchy();
    bool mapOn = !mapCanvas || (mapCanvas->GameObject().ActiveInHierarchy() && mapCanvas->Enabled());
    return hudOn && mapOn;
}

bool MapModeToggle::IsVisible() const {
    return canvasGroup && canvasGroup->Alpha() > 0.0f;
}

void MapModeToggle::LoadResources(kestrel::io::IResourceManager& resources) {
    // The fader is created once and kept until UnloadResources; a second call does nothing.
    if (fader_ || faderPrefab.Empty()) return;
    resources.LoadPrefab(faderPrefab);
    fader_ = faderPrefab.Get(true, nullptr);
    if (!fader_) return;
    // The fader starts switched off and transparent, so loading it does not cover the map before
    // Fade turns its canvas on.
    if (auto canvas = fader_->GetComponent<plat::Canvas>()) canvas->SetEnabled(false);
    if (auto group = fader_->GetComponent<plat::CanvasGroup>()) group->SetAlpha(0.0f);
}

void MapModeToggle::UnloadResources() {
    if (fader_) fader_->Destroy();
    fader_ = nullptr;
}

void MapModeToggle::SetInteractable(bool interactable) {
    if (canvasGroup) canvasGroup->SetInteractable(interactable);
}

void MapModeToggle::SetVisible(bool visible) {
    if (!canvasGroup) return;
    canvasGroup->SetAlpha(visible ? 1.0f : 0.0f);
    // A hidden toggle lets touches through to what lies beneath, such as a level button.
    canvasGroup->SetBlocksRaycasts(visible);
}

void MapModeToggle::SetLocked(const std::string& requirement) {
    if (lockRoot) lockRoot->SetActive(true);
    if (contents) contents->SetActive(true);
    // The contents stay visible under the lock, so only the interactable flag keeps the button
    // from being pressed.
    SetInteractable(false);
    if (levelRequirement) levelRequirement->SetText(requirement);
}

void MapModeToggle::SetUnlocked() {
    if (lockRoot) lockRoot->SetActive(false);
    if (contents) contents->SetActive(true);
    SetInteractable(true);
}

plat::Ref<plat::Promise<>> MapModeToggle::Fade(float from, float to, float time) {
    auto done = plat::MakePromise<>();
    plat::Ref<plat::CanvasGroup> group = fader_ ? fader_->GetComponent<plat::CanvasGroup>() : nullptr;
    // Without a fader the promise resolves at once, so the mode switch still goes through, only
    // without the fade.
    if (!group) {
        done->Resolve();
        return done;
    }
    if (auto canvas = fader_->GetComponent<plat::Canvas>()) canvas->SetEnabled(true);
    group->SetAlpha(from);
    plat::tween::Alpha(plat::Tweens(), *fader_, to, time).OnComplete(this, [done] { done->Resolve(); });
    return done;
}

plat::Ref<plat::Promise<>> MapModeToggle::FadeOut() {
    return Fade(0.0f, 1.0f, fadeToBlackTime);
}

plat::Ref<plat::Promise<>> MapModeToggle::FadeBack() {
    return Fade(1.0f, 0.0f, fadeFromBlackTime);
}

void MapModeToggle::OnClick() {
    if (!block_) toggled_.Dispatch();
}

void MapModeToggleMediator::OnRegister() {
    ViewMediator<MapModeToggle>::OnRegister();
    // Hidden first, so that Refresh sees a change if the toggle should show and then sets both its
    // visibility and its interactable state.
    View()->SetVisible(false);
    Refresh();
    View()->Toggled().AddListener(this, &MapModeToggleMediator::OnToggle);
}

void MapModeToggleMediator::LateUpdate() {
    ViewMediator<MapModeToggle>::LateUpdate();
    Refresh();
}

void MapModeToggleMediator::Refresh() {
    const auto& data = Player->Data();
    // With no player data yet nothing is decided, and LateUpdate tries again on the next frame.
    if (!data) return;
    const Progression& progression = data->progression;
    // The lock is worked out once, from the first player data seen; later frames only update
    // visibility.
    if (!initialStateSet_) {
        initialStateSet_ = true;
        switch (View()->mapMode) {
            case ProgressionMode::Hard: {
                int required = HardModeService->RequiredProgress();
                // Reaching the requirement is enough: with 30 required, a total of 29 is locked
                // and 30 is not.
                locked_ = progression.GetTotalProgress(ProgressionMode::Normal) < required;
                if (locked_)
                    View()->SetLocked(std::to_string(required));
                else
                    View()->SetUnlocked();
                break;
            }
            case ProgressionMode::Normal:
                locked_ = !progression.FirstTimeFlowCompleted;
                if (!locked_) {
                    View()->SetUnlocked();
                } else {
                    // Locked at once with an empty text, since the level count comes from a
                    // feature that may arrive later. The view is checked again in the callback
                    // because it may be gone by then.
                    View()->SetLocked({});
                    if (TutorialsPromise)
                        TutorialsPromise->Then(this, [this](const plat::Ref<ITutorialsFeature>& tutorials) {
                            if (View() && tutorials)
                                View()->SetLocked(RomanNumeral::GetRomanNumeralOneToTen(tutorials->FtueLevelCount()));
                        });
                }
                break;
            default:
                locked_ = false;
                View()->SetUnlocked();
                break;
        }
    }
    // Each toggle leads away from the mode in view: the hard one shows on the normal map only, the normal one on the
    // hard and the tutorial's.
    ProgressionMode mode = progression.GetMode();
    // In the tutorial's mode the first test alone would let the hard toggle through; the second
    // clause hides it there.
    bool leadsAway =
        mode != View()->mapMode && !(View()->mapMode == ProgressionMode::Hard && mode != ProgressionMode::Normal);
    bool shouldBe = View()->ShouldBeVisible() && leadsAway;
    // Written only on a change. SetLocked and SetUnlocked set the interactable flag too, so it is
    // worked out afresh from all three conditions when the toggle appears.
    if (shouldBe != View()->IsVisible()) {
        View()->SetVisible(shouldBe);
        View()->SetInteractable(shouldBe && !locked_ && !switching_);
    }
}

void MapModeToggleMediator::OnToggle() {
    if (switching_ || locked_) return;
    StartRoutine(ToggleRoutine());
}

plat::Routine MapModeToggleMediator::ToggleRoutine() {
    switching_ = true;
    ProgressionMode newMode = View()->mapMode;
    View()->SetInteractable(false);
    View()->LoadResources(*SceneResourceManager);
    co_await plat::NextFrame();
    // The music change is given the length of both fades together.
    float fade = View()->fadeFromBlackTime + View()->fadeToBlackTime;
    if (BackgroundMusic && MusicSettings && *MusicSettings) {
        if (auto music = (*MusicSettings)->GetMetaMusic(newMode)) {
            // Missing music is only logged, so it cannot stop the mode switch.
            try {
                BackgroundMusic->Play(music, fade);
            } catch (const std::exception& e) {
                kestrel::debug::Log::Warning(std::string("[MapModeToggle] No music for the mode: ") + e.what());
            }
        }
    }
    // Waits for full black, so that listeners of ModeChanged rebuild the map and unused resources
    // are dropped out of sight.
    co_await View()->FadeOut();
    co_await HardModeService->SetProgressionMode(newMode);
    ModeChanged->Dispatch();
    SceneResourceManager->UnloadUnused();
    co_await plat::NextFrame();
    View()->SetUnlocked();
    // SetUnlocked has just made the button interactable, so it is turned off again until the fade
    // back ends.
    View()->SetInteractable(false);
    co_await View()->FadeBack();
    View()->UnloadResources();
    switching_ = false;
    View()->SetInteractable(true);
}

void VisibilityBasedOnMapMode::PostConstruct() {
    if (initialized_) return;
    initialized_ = true;
    // When disabled, only the initialized flag is set; OnEnable subscribes and refreshes later.
    if (!Enabled()) return;
    if (ModeChanged) {
        // Removing before adding keeps a single subscription, whichever of PostConstruct and
        // OnEnable ran earlier.
        ModeChanged->RemoveListener(this, &VisibilityBasedOnMapMode::Refresh);
        ModeChanged->AddListener(this, &VisibilityBasedOnMapMode::Refresh);
    }
    Refresh();
}

void VisibilityBasedOnMapMode::OnEnable() {
    EngineComponent::OnEnable();
    // Enabled before PostConstruct has run: that call will subscribe and refresh instead.
    if (!initialized_) return;
    if (ModeChanged) {
        ModeChanged->RemoveListener(this, &VisibilityBasedOnMapMode::Refresh);
        ModeChanged->AddListener(this, &VisibilityBasedOnMapMode::Refresh);
    }
    Refresh();
}

void VisibilityBasedOnMapMode::OnDisable() {
    if (ModeChanged) ModeChanged->RemoveListener(this, &VisibilityBasedOnMapMode::Refresh);
    EngineComponent::OnDisable();
}

ProgressionMode VisibilityBasedOnMapMode::GetMode() const {
    // A mode provider on the given object overrides the player's own mode, and the first one found
    // wins. Without a provider or player data the mode is Normal.
    if (askForModeFrom)
        for (const auto& component : askForModeFrom->Components())
            if (auto* provider = dynamic_cast<const IMapModeProvider*>(component.Get())) return provider->Mode();
    if (!Player || !Player->Data()) return ProgressionMode::Normal;
    return Player->Data()->progression.GetMode();
}

void VisibilityBasedOnMapMode::Refresh() {
    if (!Enabled() || !Player) return;
    // The inequality flips the match when requireAnyModeExcept is set: with requiredMode Hard,
    // Normal gives false != true and shows, while Hard gives true != true and hides.
    bool shown = (GetMode() == requiredMode) != requireAnyModeExcept;
    if (auto group = GameObject().GetComponent<plat::CanvasGroup>()) {
        group->SetAlpha(shown ? 1.0f : 0.0f);
        // The group takes no input even when shown, so it cannot block touches meant for the map.
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
        group->SetIgnoreParentGroups(false);
    }
    if (particleSystem) {
        if (shown) {
            particleSystem->Play(true);
        } else {
            particleSystem->Stop(true);
            // Clears the particles already emitted, so that none linger after the mode changes.
            particleSystem->Clear(true);
        }
    }
}

}  // namespace Harrowdel
