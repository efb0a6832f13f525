/*
 * Runs the main menu's canvas, the background picture behind it and the options button. The canvas
 * wakes switched off and stays so until SetInteractable turns it on, which moves the menu, its
 * entries, the scroll, the resource bars and the options button together. Its mediator picks the
 * background from the player's progression when it registers and again on every episode change the
 * map raises, both times through PictureOf. One frame after registering it decides whether the
 * resource bars may show.
 */
#include "game/app/meta/meta_ui.h"

#include <algorithm>
#include <cmath>

#include "framework/core/log.h"
#include "game/level/views/hud/resource_counters.h"
#include "game/localization/lang.h"
#include "platform/core/reflect.h"
#include "platform/inject/inject.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/canvas.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(MetaUICanvas, kestrel::engine::EngineComponent, scroll, menu, options, resources, scrollSpeed, entries,
              inactiveAlpha, fadeTime, pageTurnFade, particleParent);
PLAT_REGISTER(MetaUICanvasMediator, plat::Component);
PLAT_REGISTER(OptionsButton, BlurAware, button);
PLAT_REGISTER(OptionsButtonMediator, plat::Component);
PLAT_REGISTER(MainMenuContents, kestrel::engine::EngineComponent, calendar, dice, events, adventure, tournament,
              fortuneTeller, journal, quests, shop, bulletin, guild, playerProfile, patrolDecoration, patrols);

namespace {
void SetUiInput(bool enabled) {
    if (plat::UiSystem* ui = plat::UiSystem::Current()) ui->SetInputEnabled(enabled);
}
}  // namespace

void MetaUICanvas::Awake() {
    EngineComponent::Awake();
    SetInteractable(false);
    // A caller may have placed the scroll before this canvas woke; positioned_ keeps that place
    // from being overwritten with the left end.
    if (!positioned_) SetScrollPosToLeft();
}

void MetaUICanvas::SetScrollPosToLeft() {
    positioned_ = true;
    if (scroll) scroll->SetHorizontalNormalizedPosition(0.0f);
}

void MetaUICanvas::SetScrollPosToRight() {
    positioned_ = true;
    if (scroll) scroll->SetHorizontalNormalizedPosition(1.0f);
}

plat::Ref<plat::Promise<>> MetaUICanvas::ScrollToPosition(float x, plat::Ease ease) {
    auto arrived = plat::MakePromise<>();
    if (!scroll) {
        arrived->Resolve();
        return arrived;
    }
    float from = scroll->HorizontalNormalizedPosition();
    float time = scrollSpeed > 0.0f ? std::abs(x - from) / scrollSpeed : 0.0f;
    // Input goes off for the whole UI system, not just this canvas. The tween's completion turns
    // it on again before it resolves the promise, so code waiting for the arrival finds input
    // working.
    SetUiInput(false);
    plat::Ref<plat::ScrollRect> target(scroll);
    plat::tween::Value(plat::Tweens(), this, from, x, time,
                       [target](float value) {
                           if (target) target->SetHorizontalNormalizedPosition(value);
                       })
        .SetEase(ease)
        .OnComplete(this, [arrived] {
            SetUiInput(true);
            arrived->Resolve();
        });
    return arrived;
}

void MetaUICanvas::SetInteractable(bool interactable) {
    // Recorded even when parts of the canvas are not set, because Interactable() answers from this
    // flag alone.
    interactable_ = interactable;
    if (menu) {
        menu->SetInteractable(interactable);
        menu->SetBlocksRaycasts(interactable);
    }
    // The entries fade while the menu waits, so the player sees that it does not answer yet.
    if (entries) {
        // A fade still running from an earlier switch-on would go on raising the opacity after
        // inactiveAlpha is set, so it is cancelled first. Switching off takes effect at once; only
        // switching on is faded.
        plat::Tweens().Cancel(&entries->GameObject());
        if (interactable) {
            plat::tween::Alpha(plat::Tweens(), entries->GameObject(), 1.0f, fadeTime).SetEase(plat::Ease::OutQuad);
        } else {
            entries->SetAlpha(inactiveAlpha);
        }
    }
    if (scroll) scroll->SetHorizontal(interactable);
    if (resources) resources->SetInteractable(interactable);
    SetOptionsInteractable(interactable);
}

plat::Ref<IResourceContainer> MetaUICanvas::ResourceContainerGroup() const {
    return resources ? plat::Ref<IResourceContainer>(resources) : nullptr;
}

// The earlier particles are destroyed before the new handle is looked at, so passing null or a
// handle that is not loaded simply clears the menu.
void MetaUICanvas::SetMainMenuParticles(const kestrel::io::PrefabHandle<>* particles) {
    if (particles_) particles_->Destroy();
    particles_ = nullptr;
    if (!particles || !particleParent || !particles->Loaded()) return;
    particles_ = const_cast<kestrel::io::PrefabHandle<>*>(particles)->Get(true, &particleParent->Transform());
}

void MetaUICanvas::SetOptionsInteractable(bool interactable) {
    if (options) options->SetInteractable(interactable);
}

void MetaUICanvasMediator::OnRegister() {
    ViewMediator::OnRegister();
    // The picture of the player's episode at once; the map's own first page may come before this mediator.
    // A scene made before the episodes are in (a check of the content) keeps its authored picture.
    if (Background && Episodes && !Episodes->Ready()->IsPending() && PlayerRecord && PlayerRecord->Data()) {
        std::string picture = PictureOf(Episodes->EpisodeOf(PlayerRecord->Data()->progression));
        if (!picture.empty()) Background->FadeIn(0.0f, 0.0f, picture);
    }
    if (Map) Map->OnEpisodeChanged().AddListener(this, &MetaUICanvasMediator::OnEpisodeChanged);
    StartRoutine(CheckResources());
}

void MetaUICanvasMediator::OnDestroy() {
    // Taken off before the base class tears down, so that the map does not call a mediator that is
    // gone.
    if (Map) Map->OnEpisodeChanged().RemoveListener(this, &MetaUICanvasMediator::OnEpisodeChanged);
    ViewMediator::OnDestroy();
}

// The name is empty for a missing episode, a missing resource manager, an empty handle or an asset
// that did not load. Both callers then leave the present background as it is.
std::string MetaUICanvasMediator::PictureOf(const plat::Ref<IEpisode>& episode) {
    if (!episode || !ResourceManager) return {};
    kestrel::io::SpriteHandle handle = episode->BackgroundBlurred();
    if (handle.Empty()) return {};
    auto asset = ResourceManager->Load(handle);
    return asset ? asset->image : std::string();
}

void MetaUICanvasMediator::OnEpisodeChanged(plat::Ref<IEpisode> episode) {
    if (!Background) return;
    std::string picture = PictureOf(episode);
    if (!picture.empty()) Background->FadeIn(View()->pageTurnFade, 0.0f, picture);
}

// A frame on, once every bar has woken: the bars of a player below their level stay hidden, also while dialogs come
// and go.
plat::Routine MetaUICanvasMediator::CheckResources() {
    co_await plat::NextFrame();
    // The progress check belongs to BlurAware and not to the container's interface, so a container
    // that is no BlurAware is left as it is.
    auto* bars = Resources ? dynamic_cast<BlurAware*>(Resources.Get().Get()) : nullptr;
    if (!bars || !MetaSettings || !PlayerRecord || !PlayerRecord->Data()) co_return;
    const ProgressRequirement& shown = MetaSettings->ResourcesLevel();
    // Reaching the level exactly is enough: if level 10 is asked for, a total progress of 10 in
    // that mode keeps the bars and 9 hides them.
    const bool reached = PlayerRecord->Data()->progression.GetTotalProgress(shown.mode) >= shown.level;
    bars->SetProgressCheck(reached);
    if (!reached) bars->GameObject().SetActive(false);
}

void OptionsButton::Start() {
    BlurAware::Start();
    if (button) button->onClick.AddListener(this, [this] { OnClick.Dispatch(); });
}

void OptionsButtonMediator::OnRegister() {
    ViewMediator::OnRegister();
    View()->OnClick.AddListener(this, &OptionsButtonMediator::OnClick);
}

// The options answer nothing the button waits for.
void OptionsButtonMediator::OnClick() {
    if (OptionsDialog) OptionsDialog->DirectOpen();
}

}  // namespace Harrowdel
