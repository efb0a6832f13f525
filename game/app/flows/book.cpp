#include "game/app/flows/book.h"

#include "framework/core/log.h"
#include "game/data/media_assets.h"
#include "platform/core/reflect.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/world/sprite_library.h"

namespace Harrowdel {

PLAT_REGISTER(Page, kestrel::engine::EngineComponent, content, group);
PLAT_REGISTER(Book, kestrel::engine::EngineComponent, activePage, inactivePage, pageTurnDelay, turnDuration, turnSound,
              turnTravel);
PLAT_REGISTER(MetaBackgroundCanvas, kestrel::engine::EngineComponent, background, group);

std::string SpriteNameOf(const std::string& image) {
    return image.rfind("art/", 0) == 0 ? image.substr(4) : image;
}

void PageMediator::Fill(Page& page, kestrel::io::IResourceManager& resources, kestrel::io::PrefabHandle<>& asset) {
    plat::Transform& holder =
        page.content ? static_cast<plat::Transform&>(*page.content) : page.GameObject().Transform();
    for (int i = holder.ChildCount() - 1; i >= 0; --i) holder.Child(i).GameObject().DestroyImmediate();
    if (asset.Empty()) return;
    resources.LoadPrefab(asset);
    asset.Get(true, &holder);
}

void BookMediator::OnRegister() {
    ViewMediator<Book>::OnRegister();
    PageTurn->AddListener(this, &BookMediator::OnPageTurn);
    SendPrologueStep();
    plat::Ref<ITutorialEpisode> episode = EpisodeProvider();
    if (!episode) {
        // Only a book made before any episode has loaded (the content check instantiates every template) gets here.
        kestrel::debug::Log::Warning("[BookMediator] No tutorial episode to show.");
        return;
    }
    episode->InitFirstPage();
    if (View()->inactivePage) View()->inactivePage->GameObject().SetActive(false);
    FillPage(View()->activePage, *episode);
}

void BookMediator::SendPrologueStep() {
    if (Analytics) Analytics->Get<FirstTimeFunnel>()->Send(FirstTimeFunnel::Step::Prologue, prologueStep_);
    ++prologueStep_;
}

void BookMediator::FillPage(const plat::Ref<Page>& page, ITutorialEpisode& episode) {
    if (!page) return;
    page->GameObject().SetActive(true);
    kestrel::io::PrefabHandle<> asset = episode.PagePrefab();
    PageMediator::Fill(*page, *Resources, asset);
    ++pageCounter_;
}

void BookMediator::OnPageTurn(ITutorialEpisode*, ITutorialEpisode* next, bool forward) {
    StartRoutine(Turn(next, forward));
}

// The old page slides away and fades while the new one, already filled, comes in beneath it.
plat::Routine BookMediator::Turn(ITutorialEpisode* next, bool forward) {
    if (TargetFramerate) TargetFramerate->RequestHighLimit(plat::Ref<plat::Object>(this), true);
    co_await plat::WaitSeconds(View()->pageTurnDelay);
    plat::Ref<Book> book = View();
    plat::Ref<Page> leaving = book->activePage;
    plat::Ref<Page> coming = book->inactivePage;
    if (next && coming) FillPage(coming, *next);
    if (coming) {
        coming->GameObject().Transform().SetSiblingIndex(0);
        if (coming->group) coming->group->SetAlpha(1.0f);
        coming->GameObject().Transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    }
    if (forward) SendPrologueStep();
    if (AudioPlayer && book->turnSound) AudioPlayer->Play(book->turnSound->Clip(), "Sfx");
    float duration = book->turnDuration;
    if (leaving) {
        float travel = forward ? -book->turnTravel : book->turnTravel;
        plat::tween::MoveLocalX(plat::Tweens(), leaving->GameObject().Transform(), travel, duration)
            .SetEase(plat::Ease::InOutCubic);
        plat::tween::Alpha(plat::Tweens(), leaving->GameObject(), 0.0f, duration).SetEase(plat::Ease::InQuad);
    }
    co_await plat::WaitSeconds(duration);
    if (leaving) {
        leaving->GameObject().SetActive(false);
        leaving->GameObject().Transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        if (leaving->group) leaving->group->SetAlpha(1.0f);
    }
    book->Swap();
    if (TargetFramerate) TargetFramerate->RequestHighLimit(plat::Ref<plat::Object>(this), false);
    TurnCompleted->Dispatch();
}

plat::Ref<plat::Promise<>> MetaBackgroundCanvas::FadeIn(float time, float delay, const std::string& sprite) {
    auto done = plat::MakePromise<>();
    if (background && !sprite.empty()) {
        auto found = plat::SpriteLibrary::Shared().Find(SpriteNameOf(sprite));
        if (found) background->SetSprite(found);
    }
    if (!group) {
        done->Resolve();
        return done;
    }
    group->SetAlpha(0.0f);
    plat::tween::Alpha(plat::Tweens(), group->GameObject(), 1.0f, time).SetDelay(delay).OnComplete(this, [done] {
        done->Resolve();
    });
    return done;
}

}  // namespace Harrowdel
