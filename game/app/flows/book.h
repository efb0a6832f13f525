// The book of the first-time flow: two turning pages that show an episode's current page asset and turn to the
// next one on request, the page signals, and the blurred background behind it.
#pragma once

#include <memory>

#include "framework/backend/analytics/analytics.h"
#include "framework/backend/analytics/game_events.h"
#include "framework/core/game_context.h"
#include "framework/engine/audio_player.h"
#include "framework/engine/component.h"
#include "framework/engine/sound_clip.h"
#include "framework/engine/target_framerate.h"
#include "framework/engine/view_mediator.h"
#include "framework/io/resource_manager.h"
#include "game/data/episode.h"
#include "game/dialogs/meta_background_canvas.h"
#include "platform/core/promise.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace Harrowdel {

// Previous episode, next episode, forward.
class PageTurnSignal : public plat::Signal<ITutorialEpisode*, ITutorialEpisode*, bool> {};
class PageTurnAnimationCompleted : public plat::Signal<> {};
class PageTurnedSignal : public plat::Signal<ITutorialEpisode*> {};

// One turning page; filling it replaces its content with a new copy of a page asset.
class Page : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<plat::RectTransform> content;
    plat::Ref<plat::CanvasGroup> group;
};

class PageMediator : public ViewMediator<Page> {
  public:
    plat::Inject<kestrel::io::IResourceManager> Resources;
    // Destroys the page's content and makes a new copy of the asset inside it.
    static void Fill(Page& page, kestrel::io::IResourceManager& resources, kestrel::io::PrefabHandle<>& asset);
};

// The picture name that a sprite asset's image path gives ("art/board/x" is "board/x").
std::string SpriteNameOf(const std::string& image);

class Book : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<Page> activePage;
    plat::Ref<Page> inactivePage;
    // Seconds between the request and the start of the turn.
    float pageTurnDelay = 0.1f;
    float turnDuration = 0.6f;
    std::shared_ptr<kestrel::audio::SoundClip> turnSound;
    // How far a page slides as it turns away, in canvas units.
    float turnTravel = 1200.0f;

    void Swap() { std::swap(activePage, inactivePage); }
};

class BookMediator : public ViewMediator<Book> {
  public:
    plat::Inject<plat::Provider<ITutorialEpisode>> EpisodeProvider;
    plat::Inject<PageTurnSignal> PageTurn;
    plat::Inject<PageTurnAnimationCompleted> TurnCompleted;
    plat::Inject<kestrel::io::IResourceManager> Resources;
    plat::InjectOptional<kestrel::audio::IAudioPlayer> AudioPlayer;
    plat::InjectOptional<kestrel::performance::ITargetFramerate> TargetFramerate;
    plat::InjectOptional<kestrel::analytics::IAnalytics> Analytics;

    void OnRegister() override;
    // The pages the book filled so far, the first included.
    int PageCounter() const { return pageCounter_; }

  private:
    void OnPageTurn(ITutorialEpisode* previous, ITutorialEpisode* next, bool forward);
    plat::Routine Turn(ITutorialEpisode* next, bool forward);
    void FillPage(const plat::Ref<Page>& page, ITutorialEpisode& episode);
    // The first-time funnel's prologue step: 0 for the opening page, then one more for each forward turn; turning
    // back reports nothing.
    void SendPrologueStep();

    int pageCounter_ = 0;
    int prologueStep_ = 0;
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
