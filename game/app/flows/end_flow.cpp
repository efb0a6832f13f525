/*
 * Reuses the first-time flow's scene set-up for the end of the story, replacing its scene-specific
 * bindings. The episode provider now yields the final side mission's episode, and the page
 * mediator closes the book where the first flow would start a level. From there control runs one
 * way: close animation, journal update, credits, then the map selection and the loading screen. A
 * flag set on the first closing keeps that chain from running twice.
 */
#include "game/app/flows/end_flow.h"

#include "framework/core/log.h"
#include "framework/engine/toucher.h"
#include "game/data/side_missions_feature.h"
#include "game/dialogs/overlay.h"
#include "game/dialogs/overlay_signal.h"
#include "game/dialogs/tutorial_state.h"
#include "game/meta/credits/credits_dialog.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/ui/selectable.h"

namespace Harrowdel {

PLAT_REGISTER(EndFlowContextView, FirstTimeFlowContextView, creditsDialog);

namespace {
// The chaos side mission's episode closes the story.
plat::Ref<ITutorialEpisode> FinalEpisode(const ISideMissionsFeature& missions) {
    // The first mission in the list with Chaos active wins; null entries are skipped, and without
    // a match the result is an empty reference.
    std::vector<const SideMissions::ISideMission*> all;
    missions.GetMissions(all);
    for (const auto* mission : all)
        if (mission && mission->FortunesFavor().IsActive(ElementType::Chaos))
            return plat::Cast<ITutorialEpisode>(mission->Episode());
    return {};
}
}  // namespace

plat::Ref<kestrel::context::SceneContext> EndFlowContextView::CreateContext() {
    return plat::New<EndFlowContext>(plat::Ref<kestrel::context::GameContextView>(this));
}

EndFlowContext::EndFlowContext(plat::Ref<kestrel::context::GameContextView> view)
    : FirstTimeFlowContext(std::move(view)), dialogBinder_(*this), effectBinder_(*this) {}

// The base version is deliberately not called: it would bind Book, the page and the episode
// provider to the first-time flow's choices.
void EndFlowContext::AddSceneSpecificBindings() {
    Mediation().Bind<Book>().To<EndBookMediator>();
    Mediation().Bind<FirstTimeFlowPage, IFirstTimeFlowPage>().To<LastTimeFlowPageMediator>();
    // The provider is captured, not the feature, so the feature is looked up when an episode is
    // asked for rather than while the bindings are being made.
    auto missions = Injection().ProviderOf<ISideMissionsFeature>();
    BindProvider<ITutorialEpisode>(plat::Provider<ITutorialEpisode>([missions]() -> plat::Ref<ITutorialEpisode> {
        plat::Ref<ISideMissionsFeature> feature = missions();
        plat::Ref<ITutorialEpisode> episode = feature ? FinalEpisode(*feature) : nullptr;
        if (!episode) kestrel::debug::Log::Warning("[EndFlow] No side mission of the chaos element to show.");
        return episode;
    }));
    if (!BindFromHierarchy<IOverlay, Overlay>(nullptr, true))
        throw std::runtime_error("EndFlow: the scene has no Overlay");
    Injection().Bind<OverlaySignal>().ToSingleton();
    auto toucher = ViewObject().GetOrAddComponent<kestrel::touch::Toucher>();
    Injection().Bind<kestrel::touch::IToucher>().ToValue(plat::Ref<kestrel::touch::IToucher>(toucher));
    Injection().Bind<ITutorialState>().To<DummyTutorialState>().ToSingleton();
    dialogBinder_.Install();
    // The view's own prefab path wins; an empty path, or a view of another type, falls back to the
    // default one.
    auto view = plat::Cast<EndFlowContextView>(ContextView());
    dialogBinder_.BindDialog<ICreditsDialog, CreditsDialog, CreditsDialogMediator, CreditsDialogProxy>(
        view && !view->creditsDialog.Path().empty() ? view->creditsDialog.Path() : "Dialogs/Meta/CreditsDialog");
    effectBinder_.Install(false);
}

void LastTimeFlowPageMediator::OnRegister() {
    FirstTimeFlowPageMediator::OnRegister();
    TurnCompleted->AddListener(this, &LastTimeFlowPageMediator::ListenToButton);
}

void LastTimeFlowPageMediator::ListenToButton() {
    // On a page without a level the base class listens for swipes only, so the button is added
    // here. OnClick is virtual, so the base's member pointer still reaches the override below;
    // OnClick removes the listener through the same pointer.
    if (!closing_ && view->Button()) view->Button()->onClick.AddListener(this, &FirstTimeFlowPageMediator::OnClick);
}

// Also reached from the base's onSwipe, when the episode has no further page.
void LastTimeFlowPageMediator::OnClick() {
    // One closing only: neither a swipe nor the button is heard again.
    if (closing_) return;
    closing_ = true;
    MapSwiper->RemoveAllListeners();
    if (view->Button()) view->Button()->onClick.RemoveListener(this, &FirstTimeFlowPageMediator::OnClick);
    // The view is held through an interface, so it is cast to a component to reach its game
    // object.
    auto* page = dynamic_cast<plat::Component*>(view.Get());
    plat::Ref<BookCoverView> cover;
    if (page) {
        cover = page->GameObject().GetComponentInParent<BookCoverView>(true);
        // The cover of this scene's book lies beside the pages, not above them.
        if (!cover)
            cover = page->GameObject().Transform().Root().GameObject().GetComponentInChildren<BookCoverView>(true);
    }
    // Without a cover there is no animation to wait for, and the story still goes on to the
    // credits.
    if (!cover) {
        AfterClose();
        return;
    }
    cover->StartCloseAnimation([self = plat::Ref<LastTimeFlowPageMediator>(this)] {
        if (self) self->AfterClose();
    });
}

void LastTimeFlowPageMediator::AfterClose() {
    // Story pages are indexed from zero: with 8 pages the last is 7.
    JournalService->SetStoryPageState(JournalService->StoryPageCount() - 1, JournalEntryState::Read);
    // Finally runs however the dialog's promise ends, so a failed credits dialog does not strand
    // the player here.
    CreditsDialog->DirectOpen()->Finally(this, &LastTimeFlowPageMediator::ReturnToMap);
}

void LastTimeFlowPageMediator::ReturnToMap() {
    // Stays empty when the player record has no data; the selection is then made without a level.
    LevelRef level;
    if (auto player = PlayerProvider->Data())
        level = EpisodeList->GetSlice(ProgressionMode::Normal).LevelByProgress(player->progression, false);
    MetaRecorder->SelectLevel(LevelType::Sagamap, level, {}, -1, {});
    // After the selection, which clears the return flag.
    MetaRecorder->SetIsEnteringLevel(false);
    MetaRecorder->SetIsReturningFromEndFlow(true);
    LevelLoader->Load("LoadingScreen", false);
}

}  // namespace Harrowdel
