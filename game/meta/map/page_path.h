// The path of a map page: the designer's chain of path and level nodes, one level button on each level node, the
// state of every node and button from the page's progress, and the three animations of the path: the reveal of a
// page reached for the first time, the advance after a first win, and the opening of the next level.
#pragma once

#include <functional>
#include <vector>

#include "game/data/map_settings.h"
#include "game/data/progression.h"
#include "game/meta/core/map_types.h"
#include "game/meta/map/level_button.h"
#include "game/meta/map/map_nodes.h"
#include "game/quests/journal/journal_service.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"

namespace Harrowdel {

class PagePath : public plat::Component {
  public:
    // Every node of the path in path order; the level nodes among them, in the same order: level node i stands for
    // the page's level i.
    std::vector<plat::Ref<BaseNode>> allNodes;
    std::vector<plat::Ref<LevelNode>> levelNodes;
    // The page is revealed up to this level node until its level is won; never the page's last level node.
    plat::Ref<LevelNode> blockerNode;
    // Stands for the levels of a page that has none; switched off at set-up.
    plat::Ref<LevelNode> dummyNode;
    PathColors normalColors{};

    void Init(const IMapSettings& settings, std::vector<plat::Ref<LevelMeta>> levels, plat::Ref<IMapSoundPlayer> sounds,
              plat::Ref<LevelButtonPool> buttonPool, const Progression& progression);
    // The journal whose pages the normal map's levels carry, and where a found page flies to (may give none).
    void SetJournal(plat::Ref<IJournalService> journal, std::function<plat::Transform*()> storyTarget);
    void LoadButtons(bool isLastPage);
    void CleanUp();
    // The page progress: -2 beyond the open level, -1 when its first level is open, k when its level k is the last
    // one won. An animation block holds back the first-arrival reveal until it settles.
    void SetProgress(int progress, bool allowReveal, plat::Ref<plat::Promise<>> animationBlock,
                     std::function<void()> onComplete);
    void Advance(IPlayerMarker* marker, std::function<void()> onComplete);

    int LevelCount() const { return static_cast<int>(levelNodes.size()); }
    int CurrentProgress() const { return currentProgress_; }
    bool AnimatedFirstReveal() const { return animatedFirstReveal_; }
    const std::vector<plat::Ref<LevelButton>>& Buttons() const { return levelButtons_; }
    const PathColors& Colors() const { return colors_; }

    LevelNodeState GetLevelNodeState(int index, int lastRevealed, int progress) const;
    plat::Transform* GetNodeTransform(const plat::Ref<LevelMeta>& level) const;
    plat::Ref<LevelButton> GetButton(const plat::Ref<LevelMeta>& level) const;
    plat::Transform* GetButtonTransform(const plat::Ref<LevelMeta>& level) const;
    plat::Transform* GetOpenNodeTransform() const;
    // The first level node whose state is Completed + offset.
    plat::Transform* GetLastCompletedNodeTransform(int offset) const;
    plat::Transform* GetFirstNodeTransform() const;
    void ReplaceNodeSprites(const std::string& sprite);

  private:
    int IndexInAll(const BaseNode* node) const;
    // The index of the level node among the page's level nodes; -1 when it is none of them.
    int IndexInLevels(const BaseNode* node) const;
    void SetLevelButtonState(int index, LevelNodeState state, bool instant);
    void SetPathColor(LevelNodeState next, PathNode& node, bool instant);
    plat::Routine SetProgressRoutine(int progress, bool allowReveal, plat::Ref<plat::Promise<>> animationBlock,
                                     std::function<void()> onComplete);
    plat::Routine Reveal(int from, int to);
    plat::Routine AdvanceRoutine(IPlayerMarker* marker, std::function<void()> onComplete);

    const IMapSettings* settings_ = nullptr;
    std::vector<plat::Ref<LevelMeta>> levels_;
    plat::Ref<IMapSoundPlayer> sounds_;
    plat::Ref<LevelButtonPool> pool_;
    plat::Ref<IJournalService> journal_;
    std::function<plat::Transform*()> storyTarget_;
    ProgressionMode mode_ = ProgressionMode::Normal;
    int normalProgress_ = 0;
    PathColors colors_{};
    std::vector<plat::Ref<LevelButton>> levelButtons_;
    int currentProgress_ = -2;
    bool animatedFirstReveal_ = false;
};

}  // namespace Harrowdel
