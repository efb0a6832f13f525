// The book of the first-time flow: two pages that show an episode's current page asset and fold over one another to
// turn to the next one on request, the page signals, and the blurred background behind it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "framework/backend/analytics/analytics.h"
#include "framework/backend/analytics/game_events.h"
#include "framework/core/coroutine_starter.h"
#include "framework/core/game_context.h"
#include "framework/engine/audio_player.h"
#include "framework/engine/component.h"
#include "framework/engine/sound_clip.h"
#include "framework/engine/target_framerate.h"
#include "framework/engine/view_mediator.h"
#include "framework/io/resource_manager.h"
#include "game/data/episode.h"
#include "game/data/episode_list.h"
#include "game/dialogs/meta_background_canvas.h"
#include "platform/core/promise.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace Harrowdel {

// Previous episode, next episode, forward.
class PageTurnSignal : public plat::Signal<ITutorialEpisode*, ITutorialEpisode*, bool> {};
class PageTurnAnimationCompleted : public plat::Signal<> {};
class PageTurnedSignal : public plat::Signal<ITutorialEpisode*> {};

class IPage {
  public:
    virtual ~IPage() = default;
    virtual plat::Ref<plat::RectTransform> FoldingPart() const = 0;
    virtual plat::Ref<plat::RectTransform> ContentContainer() const = 0;
    virtual bool Turning() const = 0;
    // Replaces the page's content with a new copy of the episode's current page, or leaves it empty.
    virtual void Setup(ITutorialEpisode& episode) = 0;
    // Lays the sheet flat again.
    virtual void Show() = 0;
    // Folds the sheet away (NextPage) or in (PreviousPage). Only an active and enabled page turns; any other drops
    // the request, and neither callback is ever called.
    virtual void NextPage(std::function<void()> onComplete) = 0;
    virtual void NextPage(std::function<void()> onComplete, std::function<void(float)> onUpdate) = 0;
    virtual void PreviousPage(std::function<void()> onComplete) = 0;
    virtual void PreviousPage(std::function<void()> onComplete, std::function<void(float)> onUpdate) = 0;
};

// One page of the book. Its sheet (`turningPage`) turns about the spine at its left edge: at the value 0 it lies
// flat, at 1 it stands edge-on and has grown a little. From 0.3 on the folding part, the bent paper at the sheet's
// free edge, shows and runs from the outer edge to the spine, rising and widening as it goes.
class Page : public kestrel::engine::EngineComponent, public IPage {
  public:
    Page();

    glm::quat rotA;
    glm::quat rotB;
    glm::vec3 scaleA{1.0f};
    glm::vec3 scaleB{1.05f, 1.02f, 1.05f};
    glm::vec3 foldingPartScaleA{0.6f, 1.0f, 1.0f};
    glm::vec3 foldingPartScaleB{1.15f, 1.2f, 1.15f};
    // The folding part's local height at the start of its run and at its end.
    float startY = 45.0f;
    float targetY = 70.0f;
    plat::Ref<plat::RectTransform> foldingPart;
    plat::Ref<plat::RectTransform> contentContainer;
    plat::Ref<plat::RectTransform> turningPage;
    // Seconds of one turn.
    float time = 0.5f;

    // What loads the content's templates; the book hands it over.
    plat::Ref<kestrel::io::IResourceManager> Resources;

    plat::Ref<plat::RectTransform> FoldingPart() const override { return foldingPart; }
    plat::Ref<plat::RectTransform> ContentContainer() const override { return contentContainer; }
    bool Turning() const override { return turning; }
    void Setup(ITutorialEpisode& episode) override;
    void Show() override;
    void NextPage(std::function<void()> onComplete) override { NextPage(std::move(onComplete), nullptr); }
    void NextPage(std::function<void()> onComplete, std::function<void(float)> onUpdate) override;
    void PreviousPage(std::function<void()> onComplete) override { PreviousPage(std::move(onComplete), nullptr); }
    void PreviousPage(std::function<void()> onComplete, std::function<void(float)> onUpdate) override;

    // Poses the sheet and the folding part for an animation value and tells the update callback.
    void ApplyValue(float value);
    bool Forward() const { return forward; }

  protected:
    void Awake() override;

  private:
    void StartTurn(bool forwards, std::function<void()> complete, std::function<void(float)> update);
    plat::Routine TurnRoutine();

    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;
    bool turning = false;
    bool forward = true;
};

class PageMediator : public ViewMediator<Page> {};

// The picture name that a sprite asset's image path gives ("art/board/x" is "board/x").
std::string SpriteNameOf(const std::string& image);

// The book: two pages that take turns. The active page shows the current page of the story; a turn gives the other
// page the next one, and the old page folds away over it (or, going back, the new one folds in over the old).
class Book : public kestrel::engine::EngineComponent {
  public:
    // The first two are used.
    std::vector<plat::Ref<Page>> pages;
    std::shared_ptr<kestrel::audio::SoundClip> turnSound;

    const plat::Ref<Page>& ActivePage() const { return activePage; }
    // Also names the page's object "ActivePage".
    void SetActivePage(plat::Ref<Page> page);
    const plat::Ref<Page>& InactivePage() const { return inactivePage; }
    // Also names the page's object "InactivePage".
    void SetInactivePage(plat::Ref<Page> page);
    // Seconds between a turn's request and its start.
    float PageTurnDelay() const { return pageTurnDelay; }
    void SetPageTurnDelay(float delay) { pageTurnDelay = delay; }
    const std::shared_ptr<kestrel::audio::SoundClip>& TurnSound() const { return turnSound; }

    float pageTurnDelay = 0.2f;

  private:
    plat::Ref<Page> activePage;
    plat::Ref<Page> inactivePage;
};

class BookMediator : public ViewMediator<Book> {
  public:
    plat::Inject<plat::Provider<ITutorialEpisode>> EpisodeProvider;
    // The episodes still loading when the book is made (a check of the content makes it first) hold its first page
    // back.
    plat::InjectOptional<IEpisodeList> Episodes;
    plat::Inject<PageTurnSignal> PageTurn;
    plat::Inject<PageTurnAnimationCompleted> TurnCompleted;
    plat::Inject<kestrel::io::IResourceManager> Resources;
    plat::InjectOptional<kestrel::context::ICoroutineStarter> CoroutineStarter;
    plat::InjectOptional<kestrel::audio::IAudioPlayer> AudioPlayer;
    plat::InjectOptional<kestrel::performance::ITargetFramerate> TargetFramerate;
    plat::InjectOptional<kestrel::analytics::IAnalytics> Analytics;

    void OnRegister() override;
    void OnRemove() override;
    // The prologue's funnel: true here, false in the end flow's book.
    virtual bool SendFirstTimeFunnelAnalytics() const { return true; }
    // The next prologue sub-step to report: 0 for the opening page, then one more for each forward turn.
    int FtuePageIndex() const { return ftuePageIndex; }

  private:
    void OnPageTurn(ITutorialEpisode* previous, ITutorialEpisode* next, bool forward);
    plat::Routine Turn(plat::Ref<BookMediator> self, ITutorialEpisode* next, bool forward);
    void TurnComplete();
    void SendPrologueStep();
    void SetUpFirstPage();

    int ftuePageIndex = 0;
};

// The end flow's book: the same, without the prologue's funnel.
class EndBookMediator : public BookMediator {
  public:
    bool SendFirstTimeFunnelAnalytics() const override { return false; }
};

// The blurred picture behind the book.
class MetaBackgroundCanvas : public kestrel::engine::EngineComponent, public IMetaBackgroundCanvas {
  public:
    plat::Ref<plat::Image> background;
    plat::Ref<plat::CanvasGroup> group;

    plat::Ref<plat::Image> BlurredBackground() const override { return background; }
    plat::Ref<plat::Promise<>> FadeIn(float time, float delay, const std::string& sprite) override;
};

}  // namespace Harrowdel
