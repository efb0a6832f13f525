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
    co_return;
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
    Present();
}

void PlayLevelTutorialExecutor::Present() {
    std::vector<plat::Ref<plat::GameObject>> raised{ObjectRef(HandTarget()), PopDownObject(*popDownText)};
    if (IPlayerMarker* marker = sagamap->PlayerMarker()) raised.push_back(ObjectRef(MarkerObject(marker)));
    Raise(*highlighter, Tutorial()->Dim(), raised)->Then(this, [this] {
        // The level may have been pressed while the dim came up.
        if (pointingAtLevel_) Show(true);
    });
}

// The map's own answer to the press comes first and opens the pre-level dialog within the same press, before this
// listener runs: the map's dim and text are then put away from the dialog's opening, so that this late listener
// does not take down the dim just raised round the dialog's start button.
void PlayLevelTutorialExecutor::OnLevelButton() {
    pointingAtLevel_ = false;
    if (handTarget_) handTarget_->onClick.RemoveListener(this, &PlayLevelTutorialExecutor::OnLevelButton);
    if (mapLeft_) return;
    mapLeft_ = true;
    highlighter->Unhighlight(0.0f);
    Show(false);
}

void PlayLevelTutorialExecutor::OnPrelevelOpen() {
    OnLevelButton();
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
    // The lesson is over: a question the start may still ask (a weak team, say) must not open under its dim.
    highlighter->Unhighlight(0.0f);
    Complete();
}

}  // namespace Harrowdel
