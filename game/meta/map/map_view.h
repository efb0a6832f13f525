// The world map: the episodes of the current mode on their pages, each episode's levels filling its own pages in
// order (as many to a page as its template has level nodes), each page made from its template when it is first
// shown, one page in view at a time, page turns that slide the pages' masks, the player's marker on the open level,
// and the advance after a first win.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "framework/engine/component.h"
#include "framework/engine/target_framerate.h"
#include "framework/io/resource_manager.h"
#include "game/data/map_settings.h"
#include "game/data/progression.h"
#include "game/meta/core/map_types.h"
#include "game/meta/map/level_button.h"
#include "game/meta/map/page_content.h"
#include "game/meta/map/page_path.h"
#include "platform/scene/routine.h"

namespace plat {
class Button;
class Canvas;
class Image;
class RectTransform;
}  // namespace plat

namespace Harrowdel {

class FriendMarkerSpawner;
class ILang;
class PlayerMarker;

// Makes the map's pages from their templates, by page index.
class MapLoader {
  public:
    struct Page {
        plat::Ref<plat::GameObject> instance;
        plat::Ref<PagePath> path;
        plat::Ref<PageContent> content;
    };

    explicit MapLoader(plat::Ref<kestrel::io::IResourceManager> resources) : resources_(std::move(resources)) {}
    void SetResources(std::vector<kestrel::io::PrefabHandle<>> handles) { handles_ = std::move(handles); }
    int Count() const { return static_cast<int>(handles_.size()); }
    // How many levels the page of that template shows: its path's level nodes; 0 for a template that has none or
    // cannot be read.
    int LevelNodes(kestrel::io::PrefabHandle<> handle) const;
    // Throws std::out_of_range for an index beyond the templates.
    Page Load(int index);
    void CleanUp();

  private:
    plat::Ref<kestrel::io::IResourceManager> resources_;
    std::vector<kestrel::io::PrefabHandle<>> handles_;
};

class MapView : public kestrel::engine::EngineComponent, public IMapView {
  public:
    static constexpr int FIRST_LEVEL_OPEN = -1;
    static constexpr int NO_PROGRESS = -2;

    kestrel::io::PrefabHandle<> playerMarkerPrefab{};
    plat::Ref<plat::RectTransform> turningPage;
    plat::Ref<plat::Canvas> canvas;
    plat::Ref<plat::Button> prevPage;
    plat::Ref<plat::Button> nextPage;
    // The pages and the marker are laid out under this rectangle; the view's own when unset.
    plat::Ref<plat::RectTransform> pageArea;
    plat::Ref<FriendMarkerSpawner> friendSpawner;
    bool isInTestMode = false;

    struct PageEntry {
        plat::Ref<plat::GameObject> root;
        plat::Ref<plat::GameObject> instance;
        plat::Ref<PagePath> path;
        plat::Ref<PageContent> content;
        plat::Ref<IEpisode> episode;
        int first = 0;
        int last = 0;
        bool isContentInitialized = false;
    };
    struct PageCreator {
        int index = 0;
        plat::Ref<plat::GameObject> root;
        std::vector<plat::Ref<LevelMeta>> levels;
        plat::Ref<IEpisode> episode;
        int first = 0;
        int last = 0;
    };
    struct InitArgs {
        std::shared_ptr<MapLoader> loader;
        std::vector<plat::Ref<IEpisode>> episodes;
        plat::Ref<kestrel::io::IResourceManager> resources;
        ILang* lang = nullptr;
        plat::Ref<kestrel::performance::ITargetFramerate> targetFramerate;
        plat::Ref<IMapSoundPlayer> sounds;
        int totalProgress = FIRST_LEVEL_OPEN;
        int lastLevelProgress = FIRST_LEVEL_OPEN;
        const Progression* progression = nullptr;
        bool preventReveal = true;
        // The tutorial map's pages; the other modes' pages are their episodes' own.
        std::vector<kestrel::io::PrefabHandle<>> tutorialPagePrefabs;
        const IMapSettings* settings = nullptr;
        kestrel::io::PrefabHandle<> buttonTemplate;
        // The journal of the pages that normal levels carry, and where a found page flies to.
        plat::Ref<IJournalService> journal;
        std::function<plat::Transform*()> storyTarget;
    };

    // IMapView
    plat::Event<plat::Ref<IEpisode>>& OnEpisodeChanged() override { return onEpisodeChanged_; }
    plat::Event<>& OnPageTurnStarted() override { return onPageTurnStarted_; }
    plat::Event<>& OnPageTurnEnded() override { return onPageTurnEnded_; }
    plat::Event<bool>& OnMapAnimation() override { return onMapAnimation_; }
    bool IsVisible() const override;
    // Also while an advance waits to be played, so that the start-up hands the map over only after it.
    bool IsAnimating() const override { return isAnimating_ || advancePending_; }
    IPlayerMarker* PlayerMarker() const override;
    void SetBlockAnimation(bool block) override { blockAnimation_ = block; }
    void SetAllowManualPageChanges(bool allow) override { allowManualPageChanges_ = allow; }
    void SetAllowLevelAccess(bool allow) override { allowLevelAccess_ = allow; }
    void SetCanOpenLevel(bool canOpen) override { canOpenLevel_ = canOpen; }
    bool CanOpenLevel() const override { return canOpenLevel_; }
    bool IsProgressVisible(int progress) const override;
    plat::Transform* GetNodeTransform(const plat::Ref<LevelMeta>& level) const override;
    plat::Transform* GetButtonTransform(const plat::Ref<LevelMeta>& level) const override;
    bool CurrentPageHasLevel(const plat::Ref<LevelMeta>& level) const override;

    bool BlockAnimation() const { return blockAnimation_; }
    // An advance is on its way: the map counts as animating until it has played.
    void HoldForAdvance() { advancePending_ = true; }
    // An animation of the map is running now.
    bool Busy() const { return isAnimating_; }
    bool AllowManualPageChanges() const { return allowManualPageChanges_; }
    bool AllowLevelAccess() const { return allowLevelAccess_; }
    plat::Event<plat::Ref<LevelMeta>>& OnLevelButtonClicked() { return onLevelButtonClicked_; }
    plat::Event<>& OnLeftSwipe() { return onLeftSwipe_; }
    plat::Event<>& OnRightSwipe() { return onRightSwipe_; }

    void Init(InitArgs args);
    void ReInitForModeChange(std::vector<plat::Ref<IEpisode>> episodes, int totalProgress,
                             const Progression& progression);
    void ChangePage(PageTurnDirection direction);
    void Advance();

    // The map's state, for the scene's checks and tests.
    int TotalProgress() const { return totalProgress_; }
    int ActivePageIndex() const { return activePageIndex_; }
    int PageCount() const { return static_cast<int>(creators_.size()); }
    ProgressionMode Mode() const { return mode_; }
    const PageEntry* ActivePage() const;
    const PageCreator* Creator(int index) const;
    const LevelButtonPool* ButtonPool() const { return buttonPool_.Get(); }
    // The page holding the level after the progress; the last page when none does, -1 without pages.
    int PageIndexByProgress(int progress) const;
    int GetPageProgress(int index) const;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void CreatePageEntries();
    PageEntry& GetPageEntry(int index);
    void UpdatePageButtons();
    plat::Transform* MarkerTarget(const PageEntry& entry, bool isLastPage, int pageProgress) const;
    plat::Routine ActivateRoutine(int index, int pageProgress, bool preventReveal);
    plat::Routine AdvanceRoutine();
    void StartActivation(int index, int pageProgress, bool preventReveal);
    void RequestHighFramerate(bool on);
    void OnNextClicked();
    void OnPrevClicked();
    void OnButtonPressed(plat::Ref<LevelMeta> level);
    void SetAnimating(bool animating);
    plat::Transform& PageParent() const;

    std::shared_ptr<MapLoader> loader_;
    std::vector<plat::Ref<IEpisode>> episodes_;
    plat::Ref<kestrel::io::IResourceManager> resources_;
    ILang* lang_ = nullptr;
    plat::Ref<kestrel::performance::ITargetFramerate> targetFramerate_;
    plat::Ref<IMapSoundPlayer> sounds_;
    const IMapSettings* settings_ = nullptr;
    MapSettings defaultSettings_{};
    const Progression* progression_ = nullptr;
    std::vector<kestrel::io::PrefabHandle<>> tutorialPagePrefabs_;
    plat::Ref<IJournalService> journal_;
    std::function<plat::Transform*()> storyTarget_;
    plat::Ref<LevelButtonPool> buttonPool_;
    plat::Ref<Harrowdel::PlayerMarker> playerMarker_;
    std::vector<std::optional<PageEntry>> pages_;
    std::vector<PageCreator> creators_;
    int totalProgress_ = FIRST_LEVEL_OPEN;
    ProgressionMode mode_ = ProgressionMode::Normal;
    int activePageIndex_ = -1;
    glm::vec3 originalTurningPos_{0.0f};
    bool isAnimating_ = false;
    bool advancePending_ = false;
    bool blockAnimation_ = true;
    bool holdsTextureRelease_ = false;  // see Awake
    bool allowManualPageChanges_ = false;
    bool allowLevelAccess_ = false;
    bool canOpenLevel_ = false;
    plat::Event<plat::Ref<IEpisode>> onEpisodeChanged_;
    plat::Event<> onPageTurnStarted_;
    plat::Event<> onPageTurnEnded_;
    plat::Event<bool> onMapAnimation_;
    plat::Event<plat::Ref<LevelMeta>> onLevelButtonClicked_;
    plat::Event<> onLeftSwipe_;
    plat::Event<> onRightSwipe_;
};

}  // namespace Harrowdel
