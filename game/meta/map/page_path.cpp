/*
 * Draws a page's level path and moves it as the player progresses. Init stores the services and
 * colours, LoadButtons then takes buttons from the pool for the level nodes, SetProgress puts the
 * page in a given state, and Advance animates one step from there. allNodes holds the whole path
 * in drawing order, lines and levels alike, while levelNodes holds the levels that progress
 * counts. Node triggers made here also reach listeners such as page markers and ambients, so the
 * order of states matters beyond the path itself.
 */
#include "game/meta/map/page_path.h"

#include <algorithm>

#include "platform/core/reflect.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/graphic.h"

namespace Harrowdel {

PLAT_REGISTER(PagePath, plat::Component, allNodes, levelNodes, blockerNode, dummyNode, normalColors);

// Keeps a pointer to the settings, so they must outlive this object and its routines. Normal
// progress is read in hard mode too, because LoadButtons compares hard levels with it.
void PagePath::Init(const IMapSettings& settings, std::vector<plat::Ref<LevelMeta>> levels,
                    plat::Ref<IMapSoundPlayer> sounds, plat::Ref<LevelButtonPool> buttonPool,
                    const Progression& progression) {
    settings_ = &settings;
    levels_ = std::move(levels);
    sounds_ = std::move(sounds);
    pool_ = std::move(buttonPool);
    mode_ = progression.GetMode();
    normalProgress_ = progression.GetTotalProgress(ProgressionMode::Normal);
    colors_ = mode_ == ProgressionMode::Hard ? settings.NightmareColors() : normalColors;
    // Set after the palette is chosen, so the completed colour comes from the settings in both
    // modes.
    colors_.completedPath = settings.CompletePathColor();
    if (dummyNode) dummyNode->GameObject().SetActive(false);
}

// The journal is optional: without one, buttons show no story indicator. The target is a function,
// so its transform is looked up at the moment a page is collected, not when the journal is set.
void PagePath::SetJournal(plat::Ref<IJournalService> journal, std::function<plat::Transform*()> storyTarget) {
    journal_ = std::move(journal);
    storyTarget_ = std::move(storyTarget);
}

// Returns the buttons already held before taking new ones, so it can be called again. Buttons are
// made for as many levels as have a node; extras on either side are ignored.
void PagePath::LoadButtons(bool isLastPage) {
    CleanUp();
    if (!pool_) return;
    bool checkLock = mode_ == ProgressionMode::Hard && !isLastPage;
    // One past the last path node's sibling index, or 0 when the path is empty or its last slot
    // is.
    int siblingIndex = allNodes.empty() || !allNodes.back() ? 0 : allNodes.back()->Transform().SiblingIndex() + 1;
    int count = static_cast<int>(std::min(levels_.size(), levelNodes.size()));
    for (int i = 0; i < count; ++i) {
        const plat::Ref<LevelMeta>& level = levels_[static_cast<std::size_t>(i)];
        if (!level || !levelNodes[static_cast<std::size_t>(i)]) continue;
        // A hard level stays locked until the same normal level is won.
        bool forceLock = checkLock && normalProgress_ < level->SagaMapNumber();
        plat::Ref<LevelButton> button = pool_->Acquire();
        if (!button) continue;
        button->Init(levelNodes[static_cast<std::size_t>(i)].Get(), siblingIndex, level, !level->IsPlayDisabled(),
                     colors_, mode_, forceLock);
        levelButtons_.push_back(button);
    }
}

void PagePath::CleanUp() {
    // A page destroyed with the map's old mode takes its buttons with it; the pool forgets none of the live ones.
    for (auto& button : levelButtons_)
        if (pool_ && button) pool_->Return(button);
    levelButtons_.clear();
}

// Finds the position among lines and levels together. In a path of line, level, line, level the
// second level is 3 here and 1 in IndexInLevels, so the two results must not be mixed. A null node
// gives -1 even if the list has an empty slot that would match it.
int PagePath::IndexInAll(const BaseNode* node) const {
    auto found = std::find_if(allNodes.begin(), allNodes.end(), [node](const auto& at) { return at.Peek() == node; });
    return !node || found == allNodes.end() ? -1 : static_cast<int>(found - allNodes.begin());
}

int PagePath::IndexInLevels(const BaseNode* node) const {
    auto found =
        std::find_if(levelNodes.begin(), levelNodes.end(), [node](const auto& at) { return at.Peek() == node; });
    return !node || found == levelNodes.end() ? -1 : static_cast<int>(found - levelNodes.begin());
}

// Progress is the index of the last completed level, with -1 for none. At progress 2, levels 0 to
// 2 are Completed, 3 is Opened, and later ones are Appear if revealed, else Locked. A force-locked
// button overrides all of this. lastRevealed is an index into allNodes, so the level's position is
// converted before the comparison.
LevelNodeState PagePath::GetLevelNodeState(int index, int lastRevealed, int progress) const {
    if (index < 0 || index >= LevelCount()) return LevelNodeState::Locked;
    if (index < static_cast<int>(levelButtons_.size()) && levelButtons_[static_cast<std::size_t>(index)] &&
        levelButtons_[static_cast<std::size_t>(index)]->ForceLocked())
        return LevelNodeState::Locked;
    if (progress >= index) return LevelNodeState::Completed;
    if (progress + 1 == index) return LevelNodeState::Opened;
    return lastRevealed >= IndexInAll(levelNodes[static_cast<std::size_t>(index)].Peek()) ? LevelNodeState::Appear
                                                                                          : LevelNodeState::Locked;
}

// A line takes its colour from the level it leads to, so the way to an open level already counts
// as completed.
void PagePath::SetPathColor(LevelNodeState next, PathNode& node, bool instant) {
    switch (next) {
        case LevelNodeState::Opened:
        case LevelNodeState::Completed:
            node.SetColor(colors_.completedPath, instant);
            break;
        case LevelNodeState::Appear:
            node.SetColor(colors_.revealedPath, instant);
            break;
        case LevelNodeState::Locked:
            node.SetColor(colors_.lockedPath, instant);
            break;
    }
}

void PagePath::SetLevelButtonState(int index, LevelNodeState state, bool instant) {
    // An index outside the buttons is ignored, which lets callers pass the -1 that IndexInLevels
    // returns for an unknown node.
    if (index < 0 || index >= static_cast<int>(levelButtons_.size())) return;
    const plat::Ref<LevelButton>& button = levelButtons_[static_cast<std::size_t>(index)];
    if (!button) return;
    button->SetState(state, instant);
    // A page not found yet shows on its level; the story's last page stays there also once its level is won.
    int page = mode_ == ProgressionMode::Normal && journal_ && button->Level()
                   ? journal_->GetStoryPageIndexForLevel(button->Level()->SagaMapNumber())
                   : -1;
    // The journal is safe to use here because page can reach 0 only when journal_ is set; the
    // first test guards the rest.
    bool show = page >= 0 && journal_->GetStoryPageState(page) == JournalEntryState::NotFound &&
                (state != LevelNodeState::Completed || journal_->IsLastStoryPage(page));
    button->SetStoryIndicator(show);
    // The page flies to its target only when the level opens with animation. Restoring an open
    // level instantly shows the indicator and leaves the page uncollected.
    if (!show || state != LevelNodeState::Opened || instant) return;
    plat::Transform* target = storyTarget_ ? storyTarget_() : nullptr;
    if (!target) return;
    // The callback holds the journal and the page number, not this object. The page becomes Found
    // when the callback runs, so until then it still counts as not found.
    button->CollectStory(*target, [journal = journal_, page] {
        if (journal) journal->SetStoryPageState(page, JournalEntryState::Found);
    });
}

// Progress of -1 means no level is completed, and -2 means that nothing on the page is revealed.
// With levels present the work runs as a routine and onComplete may come much later; without them
// it is called before this returns.
void PagePath::SetProgress(int progress, bool allowReveal, plat::Ref<plat::Promise<>> animationBlock,
                           std::function<void()> onComplete) {
    currentProgress_ = progress;
    if (levelNodes.empty()) {
        // A page without levels still has content waiting on a node, so the dummy goes through the
        // three states in turn.
        if (dummyNode) {
            dummyNode->Trigger(LevelNodeState::Appear, false);
            dummyNode->Trigger(LevelNodeState::Opened, false);
            dummyNode->Trigger(LevelNodeState::Completed, false);
        }
        if (onComplete) onComplete();
        return;
    }
    StartRoutine(SetProgressRoutine(progress, allowReveal, std::move(animationBlock), std::move(onComplete)));
}

plat::Routine PagePath::SetProgressRoutine(int progress, bool allowReveal, plat::Ref<plat::Promise<>> animationBlock,
                                           std::function<void()> onComplete) {
    // The whole path counts as revealed unless the page is at -2 or stops at its blocker. With the
    // blocker at level 3, progress 2 reveals up to and including it, and progress 3 reveals
    // everything. A blocker that is the first level or not in the list has no effect.
    int lastRevealed = static_cast<int>(allNodes.size()) - 1;
    if (progress == -2) {
        lastRevealed = -1;
    } else if (blockerNode) {
        int b = IndexInLevels(blockerNode.Peek());
        if (b > 0 && progress < b) lastRevealed = IndexInAll(blockerNode.Peek());
    }
    // Puts the nodes back to Locked first, so that both branches below climb from the same state.
    for (const plat::Ref<LevelNode>& node : levelNodes)
        if (node) node->Trigger(LevelNodeState::Locked, true);
    // The animated reveal belongs to a page with no level completed and runs once for this object.
    // It waits for animationBlock, reveals the path, draws the lines before the first level as
    // completed and then opens that level. Any other case is set instantly below.
    if (allowReveal && !animatedFirstReveal_ && progress == -1) {
        if (animationBlock) co_await animationBlock;
        co_await Reveal(0, lastRevealed);
        co_await plat::WaitSeconds(0.1f);
        for (std::size_t i = 0; i < allNodes.size(); ++i) {
            plat::Ref<BaseNode> node = allNodes[i];
            // Stops at the first level, so the lines beyond it keep the revealed colour.
            if (!node || plat::Cast<LevelNode>(node)) break;
            if (plat::Ref<PathNode> path = plat::Cast<PathNode>(node)) path->SetColor(colors_.completedPath, false);
            co_await plat::WaitSeconds(settings_->AdvancePathTime() + 0.05f);
        }
        SetLevelButtonState(0, LevelNodeState::Opened, false);
        if (const plat::Ref<LevelNode>& first = levelNodes.front()) first->Trigger(LevelNodeState::Opened, false);
        co_await plat::WaitSeconds(settings_->AdvanceOpenTime() + 0.1f);
    } else {
        // Holds the state of the level that comes next along the path; the lines before that level
        // are coloured by it. At progress 0, level 0 is Completed, the lines to level 1 are
        // completed because level 1 is open, and those after it are merely revealed.
        LevelNodeState next = GetLevelNodeState(0, lastRevealed, progress);
        int idx = 0;
        for (const plat::Ref<BaseNode>& node : allNodes) {
            if (!node) continue;
            if (auto* path = dynamic_cast<PathNode*>(node.Get())) {
                SetPathColor(next, *path, true);
                continue;
            }
            auto* level = dynamic_cast<LevelNode*>(node.Get());
            if (!level) continue;
            // Each state from Locked up to the target is triggered in turn, not just the last. A
            // page marker that waits for an earlier state would otherwise miss it on a page
            // restored with its levels completed.
            for (int s = static_cast<int>(LevelNodeState::Locked); s <= static_cast<int>(next); ++s) {
                SetLevelButtonState(idx, static_cast<LevelNodeState>(s), true);
                level->Trigger(static_cast<LevelNodeState>(s), true);
            }
            ++idx;
            if (idx < LevelCount())
                next = GetLevelNodeState(idx, lastRevealed, progress);
            else if (next == LevelNodeState::Opened)
                // Beyond the open last level the path is drawn as revealed.
                next = LevelNodeState::Appear;
        }
    }
    // A page set at -2 has shown nothing yet, so a later call with -1 may still play the first
    // reveal.
    if (progress != -2) animatedFirstReveal_ = true;
    if (onComplete) onComplete();
}

// Reveals allNodes from one index to the other, both included, waiting after each level or line.
// An upper bound of -1 reveals no node, and one past the end is cut to the list.
plat::Routine PagePath::Reveal(int from, int to) {
    co_await plat::NextFrame();
    if (sounds_) sounds_->PlayBackgroundScribble(0.0f);
    for (int i = std::max(from, 0); i <= to && i < static_cast<int>(allNodes.size()); ++i) {
        plat::Ref<BaseNode> node = allNodes[static_cast<std::size_t>(i)];
        if (!node) continue;
        if (auto* level = dynamic_cast<LevelNode*>(node.Get())) {
            level->Trigger(LevelNodeState::Appear, false);
            SetLevelButtonState(IndexInLevels(level), LevelNodeState::Appear, false);
            co_await plat::WaitSeconds(settings_->RevealAppearTime());
        } else if (auto* path = dynamic_cast<PathNode*>(node.Get())) {
            path->SetColor(colors_.revealedPath, false);
            co_await plat::WaitSeconds(settings_->RevealPathTime());
        }
    }
}

void PagePath::Advance(IPlayerMarker* marker, std::function<void()> onComplete) {
    // A page beyond the open level has no level to complete: nothing is drawn and the marker stays hidden.
    if (!levelNodes.empty() && currentProgress_ >= -1 && LevelCount() != currentProgress_ + 1) {
        StartRoutine(AdvanceRoutine(marker, std::move(onComplete)));
        return;
    }
    if (marker) marker->Hide(MarkerHideMode::Instant);
    if (onComplete) onComplete();
}

// Completes the current level, hides the marker, draws the path onward, opens the next level and
// shows the marker there. The marker is a plain pointer used across the waits, so it must live
// until onComplete.
plat::Routine PagePath::AdvanceRoutine(IPlayerMarker* marker, std::function<void()> onComplete) {
    // Raised before the first wait, so an Advance that comes while this one is animating counts
    // from the new level.
    ++currentProgress_;
    int completedIndex = currentProgress_;
    plat::Ref<LevelNode> completed = levelNodes[static_cast<std::size_t>(completedIndex)];
    SetLevelButtonState(completedIndex, LevelNodeState::Completed, false);
    if (completed) completed->Trigger(LevelNodeState::Completed, false);
    co_await plat::WaitSeconds(settings_->CompleteTime());
    if (marker) marker->Hide(MarkerHideMode::Normal);
    co_await plat::WaitSeconds(0.25f);
    // A node gone meanwhile ends the advance where it stands.
    if (!completed) {
        if (onComplete) onComplete();
        co_return;
    }
    int start = IndexInAll(completed.Peek()) + 1;
    int nextIndex = completedIndex + 1;
    // Null when the completed level is the last one; then no level opens and the marker stays
    // hidden.
    plat::Ref<LevelNode> next = nextIndex < LevelCount() ? levelNodes[static_cast<std::size_t>(nextIndex)] : nullptr;
    if (completed == blockerNode && completedIndex > 0 && next) {
        // Past the blocker the rest of the page is revealed before the next level opens.
        co_await plat::WaitSeconds(0.1f);
        int nextAt = IndexInAll(next.Peek());
        // These lines are drawn as completed before Reveal, which starts at the next level.
        // Including them in Reveal would paint them with the revealed colour instead.
        for (int i = start; i < nextAt; ++i) {
            plat::Ref<BaseNode> node = allNodes[static_cast<std::size_t>(i)];
            if (auto* path = node ? dynamic_cast<PathNode*>(node.Get()) : nullptr) {
                path->SetColor(colors_.completedPath, false);
                if (sounds_) sounds_->PlayPathLine(0.0f);
                co_await plat::WaitSeconds(settings_->AdvancePathTime() + 0.15f);
            }
        }
        co_await Reveal(nextAt, static_cast<int>(allNodes.size()) - 1);
        co_await plat::WaitSeconds(0.6f);
        SetLevelButtonState(nextIndex, LevelNodeState::Opened, false);
        if (next) next->Trigger(LevelNodeState::Opened, false);
        co_await plat::WaitSeconds(settings_->AdvanceOpenTime() + 0.15f);
    } else {
        // Walks from the completed level to the next one and stops there. After the last level no
        // level node is met, so the remaining lines are drawn to the end of the page.
        for (int i = start; i < static_cast<int>(allNodes.size()); ++i) {
            plat::Ref<BaseNode> node = allNodes[static_cast<std::size_t>(i)];
            if (!node) continue;
            if (auto* path = dynamic_cast<PathNode*>(node.Get())) {
                path->SetColor(colors_.completedPath, false);
                if (sounds_) sounds_->PlayPathLine(0.0f);
                co_await plat::WaitSeconds(settings_->AdvancePathTime());
            } else if (auto* level = dynamic_cast<LevelNode*>(node.Get())) {
                SetLevelButtonState(nextIndex, LevelNodeState::Opened, false);
                level->Trigger(LevelNodeState::Opened, false);
                co_await plat::WaitSeconds(settings_->AdvanceOpenTime());
                break;
            }
        }
    }
    // The next node is tested again because the waits above give it time to go away.
    if (next && marker) marker->Show(&next->Transform(), false);
    if (onComplete) onComplete();
}

// Pairs levels and nodes by index and stops at the shorter list. A level whose node slot is empty
// gives null.
plat::Transform* PagePath::GetNodeTransform(const plat::Ref<LevelMeta>& level) const {
    for (std::size_t i = 0; i < levels_.size() && i < levelNodes.size(); ++i)
        if (levels_[i] == level && levelNodes[i]) return &levelNodes[i]->Transform();
    return nullptr;
}

plat::Ref<LevelButton> PagePath::GetButton(const plat::Ref<LevelMeta>& level) const {
    for (const auto& button : levelButtons_)
        if (button && button->Level() == level) return button;
    return {};
}

plat::Transform* PagePath::GetButtonTransform(const plat::Ref<LevelMeta>& level) const {
    plat::Ref<LevelButton> button = GetButton(level);
    return button ? &button->GameObject().Transform() : nullptr;
}

// Passes -1 to step back one state from Completed, which finds the open level's node.
plat::Transform* PagePath::GetOpenNodeTransform() const {
    return GetLastCompletedNodeTransform(-1);
}

plat::Transform* PagePath::GetLastCompletedNodeTransform(int offset) const {
    // The offset is added to the state's number, not to a position on the path, so this depends on
    // the order of the values in LevelNodeState.
    int wanted = static_cast<int>(LevelNodeState::Completed) + offset;
    for (const plat::Ref<LevelNode>& node : levelNodes)
        if (node && static_cast<int>(node->State()) == wanted) return &node->Transform();
    return nullptr;
}

plat::Transform* PagePath::GetFirstNodeTransform() const {
    return levelNodes.empty() || !levelNodes.front() ? nullptr : &levelNodes.front()->Transform();
}

// Looks the sprite up once, before touching any node, so an unknown name leaves all of them
// unchanged. Each image is resized to the new sprite's pixels, as its old size belonged to another
// picture.
void PagePath::ReplaceNodeSprites(const std::string& sprite) {
    auto* library = plat::render::SpriteLibrary::Current();
    if (!library) return;
    plat::render::SpriteRef found = library->Find(sprite);
    if (!found) return;
    for (const plat::Ref<LevelNode>& node : levelNodes) {
        if (!node || !node->Image()) continue;
        node->Image()->SetSprite(found);
        node->Image()->Rect().SetSizeDelta(found.sprite->PixelSize());
    }
}

}  // namespace Harrowdel
