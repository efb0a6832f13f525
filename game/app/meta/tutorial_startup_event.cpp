/*
 * Runs the tutorial step as a series of frame-by-frame waits: for open dialogs, for the
 * controller's start promise, then for a blocking tutorial. Map, menu and resource bars are opened
 * for the tutorial and locked again at the end, whether or not one was active.
 */
#include "game/app/meta/tutorial_startup_event.h"

#include "framework/core/log.h"

namespace Harrowdel {

plat::Routine MetaTutorialStartup::DoMetaStart() {
    map->SetCanOpenLevel(true);
    started_ = false;
    while (dialogStack->IsAnyDialogOpen()) co_await plat::NextFrame();
    kestrel::debug::Log::Info("[MetaTutorialStartup] starting the tutorials");
    auto start = metaTutorialController->StartTutorials();
    // Finally also fires when the start fails, so the wait below ends in both cases.
    start->Finally(this, [this] { started_ = true; });
    StartIssueTracking();
    while (!started_) co_await plat::NextFrame();
    StopIssueTracking();
    plat::Ref<IMetaTutorialExecutor> active = metaTutorialController->ActiveTutorial();
    if (active && active->TutorialBase())
        kestrel::debug::Log::Info("[MetaTutorialStartup] active: " + active->TutorialBase()->TutorialName());
    if (active) {
        if (toasterContainer) toasterContainer->SetSkip(true);
        metaUICanvas->SetInteractable(true);
        BlockResources(active->BlockResources());
        metaUICanvas->SetOptionsInteractable(false);
    }
    // The tutorial is the one captured above. Any one condition turning false frees the start-up,
    // so a tutorial that does not block lets it continue immediately.
    while (metaTutorialController->TutorialActive() && active && !active->Completed() && active->BlockStartup())
        co_await plat::NextFrame();
    map->SetCanOpenLevel(false);
    BlockResources(false);
    metaUICanvas->SetInteractable(false);
}

void MetaTutorialStartup::BlockResources(bool block) {
    if (plat::Ref<IResourceContainer> bars = metaUICanvas->ResourceContainerGroup()) bars->SetBlockInteraction(block);
}

}  // namespace Harrowdel
