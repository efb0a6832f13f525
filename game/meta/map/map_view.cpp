/*
 * Lays the levels out over pages and runs the coroutines that show, turn and advance them.
 * CreatePageEntries fills three lists that share one index: creators_ (which levels a page has),
 * pages_ (the page itself, empty until GetPageEntry makes it) and the loader's templates. Init or
 * ReInitForModeChange picks a page and starts ActivateRoutine, which shows it directly when no
 * page is active and otherwise turns to it. ChangePage and a finished AdvanceRoutine enter the
 * same routine. Progress counts levels from 0 across all episodes and names the last one won, so
 * -1 means that the first level is open.
 */
#include "game/meta/map/map_view.h"

#include <algorithm>
#include <stdexcept>

#include "framework/core/log.h"
#include "game/data/map_page_levels.h"
#include "game/meta/map/friend_markers.h"
#include "game/meta/map/player_marker.h"
#include "platform/core/reflect.h"
#include "platform/device/data_directory.h"
#include "platform/render/texture_residency.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/mask.h"
#include "platform/ui/selectable.h"

namespace Harrowdel {

PLAT_REGISTER(MapView, kestrel::engine::EngineComponent, playerMarkerPrefab, turningPage, canvas, prevPage, nextPage,
              pageArea, friendSpawner, isInTestMode);

namespace {

void Fill(plat::RectTransform& rect) {
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetOffsetMin({0.0f, 0.0f});
    rect.SetOffsetMax({0.0f, 0.0f});
}

// Null for an empty reference and for an object whose transform is not a rectangle, so callers
// test the result before laying it out.
plat::RectTransform* RectOf(const plat::Ref<plat::GameObject>& object) {
    return object ? dynamic_cast<plat::RectTransform*>(&object->Transform()) : nullptr;
}

}  // namespace

// The index is that of the list last given to SetResources. A template is loaded only when its
// handle is not loaded yet, and a page may come back without a path or content if its prefab
// carries none.
MapLoader::Page MapLoader::Load(int index) {
    if (index < 0 || index >= Count()) throw std::out_of_range("page template " + std::to_string(index));
    kestrel::io::PrefabHandle<>& handle = handles_[static_cast<std::size_t>(index)];
    if (!handle.Loaded() && resources_) resources_->LoadPrefab(handle);
    Page page;
    page.instance = handle.Get(true, nullptr);
    if (page.instance) {
        page.path = page.instance->GetComponent<PagePath>();
        page.content = page.instance->GetComponent<PageContent>();
    }
    return page;
}

// The handle is a copy, so the load here works on the caller's template without changing the
// caller's own handle. An unreadable document is logged and counts as 0 nodes, which makes
// CreatePageEntries end that episode's pages there.
int MapLoader::LevelNodes(kestrel::io::PrefabHandle<> handle) const {
    if (handle.Empty() || !resources_) return 0;
    resources_->LoadPrefab(handle);
    const std::shared_ptr<kestrel::io::PrefabAsset> asset = handle.Resource();
    if (!asset || !asset->assets) return 0;
    try {
        return static_cast<int>(PageLevelNodes(*asset->assets, asset->path).value_or(0));
    } catch (const plat::DocError& error) {
        kestrel::debug::Log::ErrorFormat("[MapView] The map page {} cannot be read: {}", handle.Path(), error.what());
        return 0;
    }
}

void MapLoader::CleanUp() {
    handles_.clear();
}

void MapView::Awake() {
    EngineComponent::Awake();
    // The first activation and the after-level advance wait until the start-up lets the map animate.
    blockAnimation_ = true;
    if (nextPage) nextPage->onClick.AddListener(this, &MapView::OnNextClicked);
    if (prevPage) prevPage->onClick.AddListener(this, &MapView::OnPrevClicked);
    // The map rests for long stretches beside dialogs made ready that the player may never open (the dice box, the
    // pre-level team) and a turning page seldom seen: their art gives the graphics driver's memory back while it goes
    // undrawn, and is read again when first shown.
    plat::render::HoldUndrawnTextureRelease(true);
    holdsTextureRelease_ = true;
}

void MapView::OnDestroy() {
    // The flag pairs this call with the one in Awake, so a view that never woke does not give back
    // a hold it never took.
    if (holdsTextureRelease_) plat::render::HoldUndrawnTextureRelease(false);
    holdsTextureRelease_ = false;
    EngineComponent::OnDestroy();
}

plat::Transform& MapView::PageParent() const {
    return pageArea ? static_cast<plat::Transform&>(*pageArea) : GameObject().Transform();
}

bool MapView::IsVisible() const {
    // With a canvas set, its enabled state alone decides: a disabled canvas hides the map even
    // while the object stays active.
    return canvas ? canvas->Enabled() : GameObject().ActiveInHierarchy();
}

IPlayerMarker* MapView::PlayerMarker() const {
    return playerMarker_.Get();
}

void MapView::SetAnimating(bool animating) {
    isAnimating_ = animating;
    onMapAnimation_.Dispatch(animating);
}

void MapView::RequestHighFramerate(bool on) {
    if (targetFramerate_) targetFramerate_->RequestHighLimit(plat::Ref<plat::Object>(this), on);
}

void MapView::OnNextClicked() {
    // A tap only raises the same event as a swipe; the page changes when someone answers it with
    // ChangePage. Taps are dropped while an animation runs.
    if (allowManualPageChanges_ && !isAnimating_) onRightSwipe_.Dispatch();
}

void MapView::OnPrevClicked() {
    if (allowManualPageChanges_ && !isAnimating_) onLeftSwipe_.Dispatch();
}

void MapView::OnButtonPressed(plat::Ref<LevelMeta> level) {
    onLevelButtonClicked_.Dispatch(level);
}

// The language, settings and progression are kept as plain pointers, so they must outlive the view
// or, for the progression, last until the next mode change. Without settings the view falls back
// to its own defaults.
void MapView::Init(InitArgs args) {
    loader_ = std::move(args.loader);
    episodes_ = std::move(args.episodes);
    resources_ = std::move(args.resources);
    lang_ = args.lang;
    targetFramerate_ = std::move(args.targetFramerate);
    sounds_ = std::move(args.sounds);
    settings_ = args.settings ? args.settings : &defaultSettings_;
    progression_ = args.progression;
    tutorialPagePrefabs_ = std::move(args.tutorialPagePrefabs);
    journal_ = std::move(args.journal);
    storyTarget_ = std::move(args.storyTarget);
    totalProgress_ = args.totalProgress;
    mode_ = progression_ ? progression_->GetMode() : ProgressionMode::Normal;

    buttonPool_ = plat::New<LevelButtonPool>(args.buttonTemplate, &PageParent(),
                                             LevelButtonPool::ClickCallback(this, &MapView::OnButtonPressed));
    buttonPool_->CreateInstances(20);

    if (!playerMarkerPrefab.Empty() && resources_) {
        resources_->LoadPrefab(playerMarkerPrefab);
        plat::Ref<plat::GameObject> marker = playerMarkerPrefab.Get(true, &PageParent());
        playerMarker_ = marker ? marker->GetComponent<Harrowdel::PlayerMarker>() : nullptr;
        if (playerMarker_) {
            playerMarker_->Init(sounds_);
            playerMarker_->Hide(MarkerHideMode::Instant);
        }
    }
    if (turningPage) {
        // The sheet's resting place is read once, here, before any turn moves it; each turn later
        // starts or ends at this position.
        originalTurningPos_ = turningPage->LocalPosition();
        turningPage->SetAsLastSibling();
        turningPage->GameObject().SetActive(false);
    }
    CreatePageEntries();
    // The page is chosen by the last level's progress, but what is shown as won on it comes from
    // totalProgress_, so the two may point to different pages.
    int index = PageIndexByProgress(args.lastLevelProgress);
    if (index < 0) {
        kestrel::debug::Log::Warning("[MapView] The map has no pages for this mode.");
        UpdatePageButtons();
        return;
    }
    PageEntry& entry = GetPageEntry(index);
    onEpisodeChanged_.Dispatch(entry.episode);
    StartActivation(index, GetPageProgress(index), args.preventReveal);
    if (friendSpawner) friendSpawner->Init(this, plat::DataDirectory() / "map.json");
}

void MapView::ReInitForModeChange(std::vector<plat::Ref<IEpisode>> episodes, int totalProgress,
                                  const Progression& progression) {
    episodes_ = std::move(episodes);
    totalProgress_ = totalProgress;
    progression_ = &progression;
    mode_ = progression.GetMode();
    // Routines hold pointers into pages_ across their waits, so they must stop before the list is
    // cleared. A stopped routine cannot finish its own tidying, which is why the animating flag
    // and the frame rate request are reset by hand below.
    StopAllRoutines();
    advancePending_ = false;
    if (isAnimating_) SetAnimating(false);
    RequestHighFramerate(false);
    // The old pages go with the buttons on them; the pool forgets those.
    for (auto& page : pages_) {
        if (!page) continue;
        if (page->path) page->path->CleanUp();
        if (page->root) page->root->Destroy();
    }
    // A page that was never shown has no entry in pages_, so its mask can be reached only through
    // its creator.
    for (auto& creator : creators_)
        if (creator.root) creator.root->Destroy();
    if (turningPage) {
        turningPage->SetAsLastSibling();
        turningPage->GameObject().SetActive(false);
    }
    if (playerMarker_) playerMarker_->Hide(MarkerHideMode::Instant);
    pages_.clear();
    creators_.clear();
    // With no active page the next activation shows its page directly instead of turning to it
    // from one that is gone.
    activePageIndex_ = -1;
    CreatePageEntries();
    int index = PageIndexByProgress(totalProgress_);
    if (index < 0) {
        UpdatePageButtons();
        return;
    }
    PageEntry& entry = GetPageEntry(index);
    onEpisodeChanged_.Dispatch(entry.episode);
    StartActivation(index, GetPageProgress(index), true);
    if (friendSpawner) friendSpawner->ReInit();
}

// Splits the levels into pages. If the first episode has 10 levels and its templates hold 4 and 8
// nodes, page 0 gets levels 0 to 3 and page 1 gets 4 to 9, and the next episode starts at 10. The
// view's page lists must be empty on entry, since new pages are appended.
void MapView::CreatePageEntries() {
    // The templates of the pages made, in page order: what the loader makes page i from.
    std::vector<kestrel::io::PrefabHandle<>> templates;
    std::size_t tutorialPage = 0;
    int sum = 0;
    for (const plat::Ref<IEpisode>& episode : episodes_) {
        if (!episode) continue;
        const std::vector<plat::Ref<LevelMeta>> levels = episode->Levels();
        const int count = static_cast<int>(levels.size());
        // An episode's levels fill its own pages, each as many as its template has level nodes; the tutorial's fill
        // the tutorial map's pages, which run on across its episodes. Levels past the last page are on none, as are
        // those after a page that holds no level node (the content check tells of both).
        for (int a = 0, j = 0; a < count; ++j) {
            const kestrel::io::PrefabHandle<>* page = nullptr;
            // The tutorial counter lives outside the episode loop and carries on, while j starts
            // again at 0 for each episode.
            if (mode_ == ProgressionMode::Tutorial) {
                if (tutorialPage < tutorialPagePrefabs_.size()) page = &tutorialPagePrefabs_[tutorialPage++];
            } else if (j < static_cast<int>(episode->Pages().size())) {
                page = &episode->Pages()[static_cast<std::size_t>(j)];
            }
            const int nodes = page && loader_ ? loader_->LevelNodes(*page) : 0;
            if (nodes <= 0) break;
            plat::Ref<plat::GameObject> mask = plat::GameObject::CreateUi("Mask", &PageParent());
            if (auto* rect = RectOf(mask)) {
                rect->SetPivot({0.0f, 0.5f});
                rect->ResetToIdentity();
                Fill(*rect);
            }
            mask->AddComponent<plat::RectMask>();
            const int n = std::min(a + nodes, count);
            PageCreator creator;
            // The number of templates so far is the page's index. Template, creator and empty page
            // slot are added together in this pass, so the three lists stay in step; a page
            // skipped by the break adds to none of them.
            creator.index = static_cast<int>(templates.size());
            creator.root = mask;
            creator.levels.assign(levels.begin() + a, levels.begin() + n);
            creator.episode = episode;
            creator.first = sum + a;
            creator.last = sum + n - 1;
            creators_.push_back(std::move(creator));
            templates.push_back(*page);
            pages_.emplace_back();
            mask->SetActive(false);
            a = n;
        }
        // Counts all of the episode's levels, even those left without a page, so the first and
        // last of later pages still agree with the overall progress.
        sum += count;
    }
    // Must come before the first GetPageEntry, because the loader can make pages only from the
    // list it holds.
    if (loader_) loader_->SetResources(std::move(templates));
    // The masks just created lie above the sheet, so it is moved back on top.
    if (turningPage) turningPage->SetAsLastSibling();
}

// With pages of levels 0 to 3 and 4 to 9, progress 2 gives page 0, where level 3 is next; progress
// 3 already gives page 1; progress 9 matches none and falls back to the last page. Without pages
// the fallback yields -1.
int MapView::PageIndexByProgress(int progress) const {
    for (std::size_t i = 0; i < creators_.size(); ++i)
        if (creators_[i].last > progress) return static_cast<int>(i);
    return static_cast<int>(creators_.size()) - 1;
}

// Turns overall progress into the page's own count. For a page whose first level is 4, a total of
// 5 gives 1, a total of 3 gives -1 (its first level is open) and a total of 2 gives NO_PROGRESS.
// The result is not capped, so a page long finished gets a number beyond its last level.
int MapView::GetPageProgress(int index) const {
    if (index < 0 || index >= PageCount()) return NO_PROGRESS;
    int progress = totalProgress_ - creators_[static_cast<std::size_t>(index)].first;
    return progress < FIRST_LEVEL_OPEN ? NO_PROGRESS : progress;
}

const MapView::PageCreator* MapView::Creator(int index) const {
    return index < 0 || index >= PageCount() ? nullptr : &creators_[static_cast<std::size_t>(index)];
}

const MapView::PageEntry* MapView::ActivePage() const {
    if (activePageIndex_ < 0 || activePageIndex_ >= static_cast<int>(pages_.size())) return nullptr;
    const auto& page = pages_[static_cast<std::size_t>(activePageIndex_)];
    return page ? &*page : nullptr;
}

// Makes the page at the first call and returns the same one afterwards. The reference stays good
// until pages_ is cleared, as the list does not grow once CreatePageEntries is done. An index
// outside the list throws, and the loader must be set.
MapView::PageEntry& MapView::GetPageEntry(int index) {
    auto& slot = pages_.at(static_cast<std::size_t>(index));
    if (slot) return *slot;
    const PageCreator& creator = creators_[static_cast<std::size_t>(index)];
    MapLoader::Page made = loader_->Load(creator.index);
    PageEntry entry;
    entry.root = creator.root;
    entry.instance = made.instance;
    entry.path = made.path;
    entry.content = made.content;
    entry.episode = creator.episode;
    entry.first = creator.first;
    entry.last = creator.last;
    if (made.instance) {
        made.instance->Transform().SetParent(&creator.root->Transform(), false);
        // The order matters: the reset comes after the new parent is set, and the mirroring for
        // the hard map comes last because a later reset would undo it.
        made.instance->Transform().ResetToIdentity();
        if (auto* rect = RectOf(made.instance)) Fill(*rect);
        // The hard map is the normal one seen in a mirror; its buttons and texts turn themselves back.
        if (mode_ == ProgressionMode::Hard) made.instance->Transform().SetLocalScale({-1.0f, 1.0f, 1.0f});
    }
    if (entry.path && progression_) {
        entry.path->Init(*settings_, creator.levels, sounds_, buttonPool_, *progression_);
        entry.path->SetJournal(journal_, storyTarget_);
        const std::string& sprite = settings_->NightmareNodeSprite();
        // Episodes whose name begins with "Last" keep their own node sprites in hard mode.
        if (mode_ == ProgressionMode::Hard && !sprite.empty() && entry.episode &&
            entry.episode->Name().rfind("Last", 0) != 0)
            entry.path->ReplaceNodeSprites(sprite);
    }
    slot = std::move(entry);
    return *slot;
}

void MapView::UpdatePageButtons() {
    if (isInTestMode) return;
    // Of three pages the first offers only next, the middle one both, and the last only previous.
    // Before any page is active both are hidden.
    if (prevPage) prevPage->GameObject().SetActive(activePageIndex_ > 0);
    if (nextPage) nextPage->GameObject().SetActive(activePageIndex_ >= 0 && activePageIndex_ < PageCount() - 1);
}

// Picks where the marker stands, in order of preference: the open node; on the last page, outside
// the tutorial, the last completed node; in hard mode with the page's first level open, the first
// node. Null means there is no place for it on this page.
plat::Transform* MapView::MarkerTarget(const PageEntry& entry, bool isLastPage, int pageProgress) const {
    if (!entry.path) return nullptr;
    if (plat::Transform* open = entry.path->GetOpenNodeTransform()) return open;
    if (isLastPage && mode_ != ProgressionMode::Tutorial)
        if (plat::Transform* completed = entry.path->GetLastCompletedNodeTransform(0)) return completed;
    if (mode_ == ProgressionMode::Hard && pageProgress == FIRST_LEVEL_OPEN) return entry.path->GetFirstNodeTransform();
    return nullptr;
}

void MapView::StartActivation(int index, int pageProgress, bool preventReveal) {
    StartRoutine(ActivateRoutine(index, pageProgress, preventReveal));
}

// Going past either end plays the error sound and leaves the page as it is. This method does not
// look at isAnimating_ itself; the button handlers do so before they raise their event.
void MapView::ChangePage(PageTurnDirection direction) {
    int index = activePageIndex_ + (direction == PageTurnDirection::Right ? 1 : -1);
    if (index < 0 || index >= PageCount()) {
        if (sounds_) sounds_->PlayError();
        return;
    }
    GetPageEntry(index);
    StartActivation(index, GetPageProgress(index), false);
}

// Shows the page directly when none is active, or turns to it from the active one. The entry
// pointer may be kept across the waits because pages_ is not resized while the routine runs.
// preventReveal counts only for the direct case; a turn lets the path reveal itself.
plat::Routine MapView::ActivateRoutine(int index, int pageProgress, bool preventReveal) {
    PageEntry* entry = &GetPageEntry(index);
    bool isLastPage = index == PageCount() - 1;
    SetAnimating(true);
    if (!entry->isContentInitialized && entry->content) {
        entry->isContentInitialized = true;
        entry->content->Init(this, *resources_, sounds_, lang_, mode_);
        // With a page already in view, setting up the content gets a frame of its own before the
        // buttons are loaded.
        if (activePageIndex_ >= 0) co_await plat::NextFrame();
    }
    if (activePageIndex_ < 0) {
        entry->root->SetActive(true);
        bool allowReveal = pageProgress == FIRST_LEVEL_OPEN && !preventReveal;
        // Shared, because the path's callback holds the flag too and may still run after this
        // routine has been stopped and its locals are gone.
        auto done = std::make_shared<bool>(false);
        if (entry->path) {
            entry->path->LoadButtons(isLastPage);
            // The path receives its progress at once, together with a promise that is resolved
            // only when SetBlockAnimation(false) has been called. Until the path then reports
            // back, the map keeps counting as animating.
            auto block = plat::MakePromise<>();
            entry->path->SetProgress(pageProgress, allowReveal, block, [done] { *done = true; });
            while (blockAnimation_) co_await plat::NextFrame();
            block->Resolve();
            while (!*done) co_await plat::NextFrame();
        }
        SetAnimating(false);
        if (playerMarker_) {
            if (plat::Transform* target = MarkerTarget(*entry, isLastPage, pageProgress))
                playerMarker_->Show(target, !allowReveal);
            else
                playerMarker_->Hide(MarkerHideMode::Instant);
        }
        // Set only now, so ActivePage and the node and button lookups find nothing until the first
        // page is fully shown.
        activePageIndex_ = index;
        UpdatePageButtons();
        co_return;
    }

    if (entry->path) entry->path->LoadButtons(isLastPage);
    co_await plat::NextFrame();
    RequestHighFramerate(true);
    auto& previous = pages_[static_cast<std::size_t>(activePageIndex_)];
    PageEntry* prev = previous ? &*previous : nullptr;
    // Whatever the old page was still animating is stopped before it slides away.
    if (prev && prev->path) prev->path->StopAllRoutines();
    if (!prev || prev->episode != entry->episode) onEpisodeChanged_.Dispatch(entry->episode);
    bool forward = index > activePageIndex_;
    // Held by handle: a rebuild of the map may free either page while the turn's tween still runs.
    plat::Ref<plat::RectTransform> newRoot(RectOf(entry->root));
    plat::Ref<plat::RectTransform> oldRoot(prev ? RectOf(prev->root) : nullptr);
    float width = newRoot ? newRoot->Rect().width : 1080.0f;
    // Where the old content stands before anything moves; both pages are pinned to this point
    // during the turn.
    glm::vec3 contentAt = prev && prev->instance ? prev->instance->Transform().Position() : glm::vec3(0.0f);
    if (playerMarker_) playerMarker_->Hide(MarkerHideMode::Quick);
    onPageTurnStarted_.Dispatch();
    float turnTime = settings_->PageTurnTime();
    auto turned = std::make_shared<bool>(false);
    if (turningPage) {
        turningPage->GameObject().SetActive(true);
        turningPage->SetAsLastSibling();
        // A forward turn moves the sheet from its resting place one page width to the left, and a
        // backward turn brings it from there back to rest.
        glm::vec3 from = forward ? originalTurningPos_ : originalTurningPos_ - glm::vec3(width, 0.0f, 0.0f);
        glm::vec3 to = forward ? originalTurningPos_ - glm::vec3(width, 0.0f, 0.0f) : originalTurningPos_;
        turningPage->SetLocalPosition(from);
        if (sounds_) sounds_->PlayPageTurn(0.0f);
        if (auto image = turningPage->GameObject().GetComponent<plat::Image>()) {
            glm::vec4 colour = image->Colour();
            // The sheet starts transparent. For a turn time of 2 s it has faded in by 0.4 s,
            // begins to fade out at 1.5 s and is gone at 2 s, when the move ends and switches it
            // off.
            colour.w = 0.0f;
            image->SetColour(colour);
        }
        plat::tween::Alpha(plat::Tweens(), turningPage->GameObject(), 1.0f, 0.2f * turnTime);
        plat::tween::Alpha(plat::Tweens(), turningPage->GameObject(), 0.0f, 0.25f * turnTime)
            .SetDelay(0.75f * turnTime);
        plat::tween::MoveLocal(plat::Tweens(), *turningPage, to, turnTime).OnComplete(this, [sheet = turningPage] {
            sheet->GameObject().SetActive(false);
        });
    }
    entry->root->SetActive(true);
    // The masks slide across while both pages stay where they are, so the new page is uncovered under the sheet.
    plat::Ref<plat::GameObject> oldInstance = prev ? prev->instance : nullptr;
    plat::Ref<plat::GameObject> newInstance = entry->instance;
    float oldTo = forward ? -width : width;
    float newFrom = forward ? width : -width;
    // The two masks stay exactly one width apart. Going forward with a width of 1080, at t = 0.25
    // the old mask is at -270 and the new one at 810. Moving a mask carries its page along, so
    // each step puts both pages back at contentAt after their masks have moved.
    plat::tween::Value(plat::Tweens(), this, 0.0f, 1.0f, turnTime,
                       [oldRoot, newRoot, oldInstance, newInstance, oldTo, newFrom, contentAt](float t) {
                           if (oldRoot) oldRoot->SetAnchoredPosition({oldTo * t, 0.0f});
                           if (oldInstance) oldInstance->Transform().SetPosition(contentAt);
                           if (newRoot) newRoot->SetAnchoredPosition({newFrom * (1.0f - t), 0.0f});
                           if (newInstance) newInstance->Transform().SetPosition(contentAt);
                       })
        .SetEase(plat::Ease::InOutCubic)
        .OnComplete(this, [turned] { *turned = true; });
    int previousIndex = activePageIndex_;
    // The new page counts as active while the turn still runs, so lookups and the page buttons
    // answer for it from here on.
    activePageIndex_ = index;
    UpdatePageButtons();
    co_await plat::NextFrame();
    // A page without a path has nothing to report, so its flag starts as true and the wait below
    // ends with the tween.
    auto progressed = std::make_shared<bool>(entry->path == nullptr);
    if (entry->path) entry->path->SetProgress(pageProgress, true, nullptr, [progressed] { *progressed = true; });
    co_await plat::WaitSeconds(turnTime);
    while (!*turned || !*progressed) co_await plat::NextFrame();
    if (prev) {
        // The old page is cleaned but its entry stays in pages_, so coming back does not load it
        // anew. Clearing isContentInitialized makes the next visit set its content up again, and
        // the mask returns to 0 ready to be shown.
        if (prev->path) prev->path->CleanUp();
        if (prev->content && prev->isContentInitialized) {
            prev->content->CleanUp(true);
            prev->isContentInitialized = false;
        }
        if (oldRoot) oldRoot->SetAnchoredPosition({0.0f, 0.0f});
        if (prev->root) prev->root->SetActive(false);
    }
    (void)previousIndex;
    if (playerMarker_)
        if (plat::Transform* target = MarkerTarget(*entry, isLastPage, pageProgress))
            playerMarker_->Show(target, false);
    RequestHighFramerate(false);
    // Placed after the old page's clean-up, so that what it let go of can already count as unused.
    if (resources_) resources_->UnloadUnused();
    // The flag drops before the event, so listeners to the end of the turn find the map ready for
    // input.
    SetAnimating(false);
    onPageTurnEnded_.Dispatch();
}

void MapView::Advance() {
    advancePending_ = false;
    // Raised before the routine starts, so the page progress it reads afterwards already includes
    // the new win.
    ++totalProgress_;
    StartRoutine(AdvanceRoutine());
}

plat::Routine MapView::AdvanceRoutine() {
    SetAnimating(true);
    RequestHighFramerate(true);
    PageEntry* entry = nullptr;
    if (activePageIndex_ >= 0)
        if (auto& active = pages_[static_cast<std::size_t>(activePageIndex_)]) entry = &*active;
    if (entry && entry->path) {
        auto done = std::make_shared<bool>(false);
        // The path plays the advance and gets the marker, which may be null, to take along; the
        // routine goes on only when the callback reports the end.
        entry->path->Advance(playerMarker_.Get(), [done] { *done = true; });
        while (!*done) co_await plat::NextFrame();
    }
    SetAnimating(false);
    RequestHighFramerate(false);
    if (isInTestMode || !entry || !entry->path) co_return;
    int pageProgress = GetPageProgress(activePageIndex_);
    int next = activePageIndex_ + 1;
    // The turn follows when the page's last level has been won. On a page with levels 4 to 9, a
    // total of 9 gives page progress 5, and 5 + 1 equals its 6 levels. On the last page, or in
    // test mode, the map stays where it is.
    if (entry->path->LevelCount() == pageProgress + 1 && next < PageCount()) {
        GetPageEntry(next);
        StartActivation(next, GetPageProgress(next), false);
    }
}

bool MapView::IsProgressVisible(int progress) const {
    const PageEntry* page = ActivePage();
    // Both ends count as on the page, and without an active page the answer is false.
    return page && page->first <= progress && progress <= page->last;
}

plat::Transform* MapView::GetNodeTransform(const plat::Ref<LevelMeta>& level) const {
    const PageEntry* page = ActivePage();
    return page && page->path ? page->path->GetNodeTransform(level) : nullptr;
}

plat::Transform* MapView::GetButtonTransform(const plat::Ref<LevelMeta>& level) const {
    const PageEntry* page = ActivePage();
    return page && page->path ? page->path->GetButtonTransform(level) : nullptr;
}

bool MapView::CurrentPageHasLevel(const plat::Ref<LevelMeta>& level) const {
    // A level counts as present only if it has a button on the active page, so a page without a
    // path holds none.
    return GetButtonTransform(level) != nullptr;
}

}  // namespace Harrowdel
