/*
 * Runs the two-page book: the mediator hears a page-turn request, waits out the delay, swaps the
 * roles of the two pages, fills the incoming one and lets one sheet fold. The page animates itself
 * in a coroutine that poses it frame by frame, then calls back into the mediator, which hides the
 * page that is now inactive and dispatches the completion signal. Pages need their resources
 * before Setup runs and must be active before they are asked to turn. A separate canvas fades in
 * the picture behind the book.
 */
#include "game/app/flows/book.h"

#include <algorithm>

#include "framework/core/log.h"
#include "game/data/media_assets.h"
#include "platform/core/reflect.h"
#include "platform/scene/engine.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/world/sprite_library.h"

namespace Harrowdel {

PLAT_REGISTER(Page, kestrel::engine::EngineComponent, rotA, rotB, scaleA, scaleB, foldingPartScaleA, foldingPartScaleB,
              startY, targetY, foldingPart, contentContainer, turningPage, time);
PLAT_REGISTER(Book, kestrel::engine::EngineComponent, pages, pageTurnDelay, turnSound);
PLAT_REGISTER(MetaBackgroundCanvas, kestrel::engine::EngineComponent, background, group);

// Only a prefix at the very start is cut, so "board/art/x" comes back unchanged.
std::string SpriteNameOf(const std::string& image) {
    return image.rfind("art/", 0) == 0 ? image.substr(4) : image;
}

// The page.

Page::Page()
    : rotA(1.0f, 0.0f, 0.0f, 0.0f),
      // Edge-on, with the slight lean of a sheet lifted by its corner.
      rotB(glm::radians(glm::vec3(0.0f, 90.0f, 1.5f))) {}

void Page::Awake() {
    EngineComponent::Awake();
    if (foldingPart) foldingPart->GameObject().SetActive(false);
    Show();
}

void Page::Setup(ITutorialEpisode& episode) {
    plat::Transform* holder = contentContainer ? static_cast<plat::Transform*>(contentContainer.Get()) : nullptr;
    if (!holder) return;
    // Counts down because DestroyImmediate shrinks the child list during the loop; counting up
    // would skip children.
    for (int i = holder->ChildCount() - 1; i >= 0; --i) holder->Child(i).GameObject().DestroyImmediate();
    kestrel::io::PrefabHandle<> asset = episode.PagePrefab();
    if (asset.Empty()) return;
    if (Resources) Resources->LoadPrefab(asset);
    plat::Ref<plat::GameObject> made = asset.Get(false, holder);
    if (!made) return;
    made->Transform().SetParent(holder, false);
    if (auto* rect = dynamic_cast<plat::RectTransform*>(&made->Transform())) {
        // Anchors in opposite corners with zero offsets stretch the copy over the whole container,
        // whatever size the template had.
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({1.0f, 1.0f});
        rect->SetOffsetMin({0.0f, 0.0f});
        rect->SetOffsetMax({0.0f, 0.0f});
    }
    made->SetActive(true);
}

void Page::Show() {
    if (!turningPage) return;
    turningPage->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    turningPage->SetLocalScale(glm::vec3(1.0f));
}

void Page::NextPage(std::function<void()> complete, std::function<void(float)> update) {
    StartTurn(true, std::move(complete), std::move(update));
}

void Page::PreviousPage(std::function<void()> complete, std::function<void(float)> update) {
    StartTurn(false, std::move(complete), std::move(update));
}

// The callbacks are stored before the routine starts because it reads them as it runs. A later
// call replaces them.
void Page::StartTurn(bool forwards, std::function<void()> complete, std::function<void(float)> update) {
    onComplete = std::move(complete);
    onUpdate = std::move(update);
    forward = forwards;
    if (IsActiveAndEnabled()) StartRoutine(TurnRoutine());
}

plat::Routine Page::TurnRoutine() {
    turning = true;
    if (foldingPart) foldingPart->GameObject().SetActive(true);
    float t = 0.0f;
    // With time at 0.5 and frames of 0.2 s, a forward turn applies 0, 0.4 and 0.8, a backward one
    // 1, 0.6 and 0.2. The call after the loop lands on the exact end value. A time of zero skips
    // the loop, so nothing is divided by it.
    while (t < time) {
        ApplyValue(forward ? t / time : 1.0f - t / time);
        co_await plat::NextFrame();
        t += plat::Engine::Current().Time().DeltaTime();
    }
    ApplyValue(forward ? 1.0f : 0.0f);
    if (foldingPart) foldingPart->GameObject().SetActive(false);
    turning = false;
    // Moved to a local and cleared first, so that the callback may start another turn on this page
    // without its new callbacks being wiped afterwards.
    std::function<void()> complete = std::move(onComplete);
    onComplete = nullptr;
    onUpdate = nullptr;
    if (complete) complete();
}

void Page::ApplyValue(float value) {
    const float v = std::clamp(value, 0.0f, 1.0f);
    if (turningPage) {
        // A linear mix of two quaternions is shorter than unit length, hence the normalize;
        // glm::lerp also requires a factor from 0 to 1, which the clamp above ensures.
        turningPage->SetLocalRotation(glm::normalize(glm::lerp(rotA, rotB, v)));
        turningPage->SetLocalScale(scaleA + (scaleB - scaleA) * v);
    }
    if (foldingPart) {
        const bool shown = value > 0.3f;
        if (foldingPart->GameObject().ActiveSelf() != shown) foldingPart->GameObject().SetActive(shown);
        if (shown) {
            // Squaring makes the run start slowly and speed up. At value 0.5 with the default
            // fields, w is 0.25: the part sits at three quarters of the sheet's width, at height
            // 45 + 0.25 * 25 = 51.25.
            const float w = value * value;
            const float width = turningPage ? turningPage->Rect().width : 0.0f;
            foldingPart->SetLocalPosition(
                {(1.0f - w) * width, startY + std::clamp(w, 0.0f, 1.0f) * (targetY - startY), 0.0f});
            foldingPart->SetLocalScale(foldingPartScaleA + (foldingPartScaleB - foldingPartScaleA) * std::min(w, 1.0f));
        }
    }
    if (onUpdate) onUpdate(value);
}

// The book.

void Book::SetActivePage(plat::Ref<Page> page) {
    activePage = std::move(page);
    if (activePage) activePage->GameObject().SetName("ActivePage");
}

void Book::SetInactivePage(plat::Ref<Page> page) {
    inactivePage = std::move(page);
    if (inactivePage) inactivePage->GameObject().SetName("InactivePage");
}

void BookMediator::OnRegister() {
    ViewMediator<Book>::OnRegister();
    if (SendFirstTimeFunnelAnalytics()) SendPrologueStep();
    Book& book = *View();
    // With fewer than two pages neither role is set, and a later turn ends at its check for both
    // pages.
    if (book.pages.size() >= 2) {
        book.SetActivePage(book.pages[0]);
        book.SetInactivePage(book.pages[1]);
    }
    // The pages load their content through the scene's resources.
    for (const auto& page : book.pages)
        if (page && Resources) page->Resources = Resources.Get();
    // While the list is pending, EpisodeProvider has no tutorial episode to give, so the first
    // page waits for the promise.
    if (Episodes && Episodes->Ready()->IsPending())
        Episodes->Ready()->Then(this, [this] { SetUpFirstPage(); });
    else
        SetUpFirstPage();
    if (book.ActivePage()) book.ActivePage()->GameObject().Transform().SetAsLastSibling();
    if (book.InactivePage()) {
        book.InactivePage()->GameObject().Transform().SetAsFirstSibling();
        book.InactivePage()->GameObject().SetActive(false);
    }
    PageTurn->AddListener(this, &BookMediator::OnPageTurn);
}

void BookMediator::SetUpFirstPage() {
    // This may run long after OnRegister, when the episodes arrive, so the mediator or its view
    // may be gone by then.
    if (IsDestroyed() || !View()) return;
    plat::Ref<ITutorialEpisode> episode = EpisodeProvider();
    if (!episode) {
        kestrel::debug::Log::Warning("[BookMediator] No tutorial episode to show.");
        return;
    }
    episode->InitFirstPage();
    if (const plat::Ref<Page>& page = View()->ActivePage()) page->Setup(*episode);
}

void BookMediator::OnRemove() {
    if (PageTurn.Get().IsReadable()) PageTurn->RemoveListener(this, &BookMediator::OnPageTurn);
    ViewMediator<Book>::OnRemove();
}

// The index advances even without analytics and never goes back: opening, forward, back, forward
// reports 0, 1, nothing, 2.
void BookMediator::SendPrologueStep() {
    if (Analytics) Analytics->Get<FirstTimeFunnel>()->Send(FirstTimeFunnel::Step::Prologue, ftuePageIndex);
    ++ftuePageIndex;
}

void BookMediator::OnPageTurn(ITutorialEpisode*, ITutorialEpisode* next, bool forward) {
    plat::Routine routine = Turn(plat::Ref<BookMediator>(this), next, forward);
    if (CoroutineStarter)
        CoroutineStarter->Start(std::move(routine));
    else
        StartRoutine(std::move(routine));
}

plat::Routine BookMediator::Turn(plat::Ref<BookMediator> self, ITutorialEpisode* next, bool forward) {
    co_await plat::WaitSeconds(View()->PageTurnDelay());
    // The scene may have been torn down during the wait, so everything is checked again before the
    // book is touched.
    if (!self.IsReadable() || IsDestroyed() || !View()) co_return;
    Book& book = *View();
    plat::Ref<Page> old = book.ActivePage();
    plat::Ref<Page> coming = book.InactivePage();
    if (!old || !coming) co_return;
    // Must come before PreviousPage below, since an inactive page drops the request to turn and
    // the completion would never arrive.
    coming->GameObject().SetActive(true);
    book.SetActivePage(coming);
    book.SetInactivePage(old);
    // A sheet that folded away in an earlier forward turn still stands edge-on; laying both flat
    // makes the incoming page visible.
    old->Show();
    coming->Show();
    if (next) coming->Setup(*next);
    if (AudioPlayer && book.TurnSound()) AudioPlayer->Play(book.TurnSound()->Clip(), "Sfx");
    // Forward, the old page folds away and uncovers the new one; back, the new one folds in over the old.
    (forward ? old : coming)->GameObject().Transform().SetAsLastSibling();
    // Asked for only after the early exits above, so that a turn that never starts leaves no
    // request for TurnComplete to withdraw.
    if (TargetFramerate) TargetFramerate->RequestHighLimit(plat::Ref<plat::Object>(this), true);
    auto complete = [self] {
        if (self.IsReadable() && !self->IsDestroyed()) self->TurnComplete();
    };
    if (forward) {
        old->NextPage(complete);
        if (SendFirstTimeFunnelAnalytics()) SendPrologueStep();
    } else {
        coming->PreviousPage(complete);
    }
}

// The roles were swapped at the start of the turn, so the inactive page is the old one in both
// directions. It is hidden before the dispatch, because listeners of the signal start taking input
// for the page that remains.
void BookMediator::TurnComplete() {
    if (TargetFramerate) TargetFramerate->RequestHighLimit(plat::Ref<plat::Object>(this), false);
    if (View() && View()->InactivePage()) View()->InactivePage()->GameObject().SetActive(false);
    TurnCompleted->Dispatch();
}

plat::Ref<plat::Promise<>> MetaBackgroundCanvas::FadeIn(float time, float delay, const std::string& sprite) {
    auto done = plat::MakePromise<>();
    if (background && !sprite.empty()) {
        // An unknown name leaves the present picture in place.
        auto found = plat::SpriteLibrary::Shared().Find(SpriteNameOf(sprite));
        if (found) background->SetSprite(found);
    }
    // With no group there is nothing to animate, so the promise is resolved at once and callers
    // waiting on it still go on.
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
