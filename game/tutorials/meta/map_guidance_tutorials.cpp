#include "game/tutorials/meta/map_guidance_tutorials.h"

#include "framework/core/log.h"
#include "framework/engine/layers.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace Harrowdel {

plat::GameObject* PlayLevelTutorialExecutor::HandTarget() {
    return handTarget_ ? &handTarget_->GameObject() : nullptr;
}

plat::Routine PlayLevelTutorialExecutor::DoActivate() {
    KeepSlotsUnflattened(*prelevelDialog);
    Tutor();
    // The menu strip stays open under the lesson (the free roll is taken from it), so a dialog may open over the
    // map at any time. The lesson gives way to it and comes back as it was once the last dialog has gone; a stack
    // empty for one frame only, between one dialog and the next, does not bring it back.
    int emptyFrames = 0;
    while (pointingAtLevel_ && !Completed()) {
        if (dialogStack->IsAnyDialogOpen()) {
            emptyFrames = 0;
            if (!aside_) StepAside();
        } else if (aside_ && ++emptyFrames > 1) {
            aside_ = false;
            Present();
        }
        co_await plat::NextFrame();
    }
}

void PlayLevelTutorialExecutor::Tutor() {
    std::shared_ptr<Player> player = PlayerData();
    LevelRef next = player ? NextTutorialMapLevel(*episodeList, player->progression) : LevelRef();
    plat::Transform* transform = next ? sagamap->GetButtonTransform(next) : nullptr;
    handTarget_ = transform ? transform->GameObject().GetComponent<plat::Button>() : nullptr;
    if (!handTarget_)
        kestrel::debug::Log::Info(std::string("[PlayLevelTutorialExecutor] No button for the next level ") +
                                  (next ? next->LevelName() : std::string("(none)")));
    metaCanvas->SetInteractable(false);
    prelevelDialog->OnOpen().AddListener(this, &PlayLevelTutorialExecutor::OnPrelevelOpen);
    // Without the button the text still says where to go, and the pre-level dialog, however it is reached, leads on.
    if (handTarget_) handTarget_->onClick.AddListener(this, &PlayLevelTutorialExecutor::OnLevelButton);
    pointingAtLevel_ = true;
    if (dialogStack->IsAnyDialogOpen())
        aside_ = true;
    else
        Present();
}

void PlayLevelTutorialExecutor::Present() {
    std::vector<plat::Ref<plat::GameObject>> raised{ObjectRef(HandTarget()), PopDownObject(*popDownText)};
    if (IPlayerMarker* marker = sagamap->PlayerMarker()) raised.push_back(ObjectRef(MarkerObject(marker)));
    Raise(*highlighter, Tutorial()->Dim(), raised)->Then(this, [this] {
        // A dialog that opened while the dim came up keeps the text away.
        if (pointingAtLevel_ && !aside_) Show(true);
    });
}

void PlayLevelTutorialExecutor::StepAside() {
    aside_ = true;
    highlighter->Unhighlight(0.0f);
    Show(false);
}

void PlayLevelTutorialExecutor::OnLevelButton() {
    pointingAtLevel_ = false;
    if (handTarget_) handTarget_->onClick.RemoveListener(this, &PlayLevelTutorialExecutor::OnLevelButton);
    highlighter->Unhighlight(0.0f);
    Show(false);
}

void PlayLevelTutorialExecutor::OnPrelevelOpen() {
    pointingAtLevel_ = false;
    prelevelDialog->OnOpen().RemoveListener(this, &PlayLevelTutorialExecutor::OnPrelevelOpen);
    if (auto close = prelevelDialog->CloseDialogButton()) close->GameObject().SetActive(false);
    plat::Ref<plat::Button> start = prelevelDialog->StartGameButton();
    if (!start) {
        Complete();
        return;
    }
    plat::Ref<ITutorialHand> hand = CreateHand(HandPrefab(), &start->GameObject(), &Layers::OverlayTop());
    if (hand) hand->Wave(start->GameObject(), 0.0f);
    startHand_ = hand;
    start->onClick.AddListener(this, &PlayLevelTutorialExecutor::OnStart);
    std::vector<plat::Ref<plat::GameObject>> raised{ObjectRef(&start->GameObject())};
    if (auto cost = prelevelDialog->EnergyCost()) raised.push_back(ObjectRef(ComponentObject(cost)));
    Raise(*highlighter, Tutorial()->Dim(), raised);
}

void PlayLevelTutorialExecutor::OnStart() {
    if (auto start = prelevelDialog->StartGameButton())
        start->onClick.RemoveListener(this, &PlayLevelTutorialExecutor::OnStart);
    ClearHand(startHand_);
    startHand_ = nullptr;
    Complete();
}

}  // namespace Harrowdel
