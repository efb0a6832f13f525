// The episode settings record, one per episode bundle.
#pragma once

#include "game/data/episode.h"
#include "game/data/runeward_live_feature.h"

namespace Harrowdel {

// The public fields are designer data, while the two private counters are runtime state. Getters
// that return one of these fields by reference point into this record, so such a reference must
// not outlive it.
class EpisodeFeature : public RunewardLiveFeature, public IEpisode, public ITutorialEpisode {
  public:
    int EnergyCost() const override { return energyCost; }
    const kestrel::io::MusicHandle& Music() const override { return music; }
    const std::string& Name() const override { return episodeName; }
    // EpisodeList sorts by this key and picks the slice by its ending, so renaming the key can
    // move an episode to another map; episodeName plays no part in that.
    const std::string& SortingName() const override { return Info().key; }
    bool IncludeIntoEpisodeList() const override { return includeIntoEpisodeList; }
    // Each call copies the vector, so keep the result in a local before taking iterators into it.
    std::vector<plat::Ref<LevelMeta>> Levels() const override { return levels; }
    // at() throws std::out_of_range when pageIndex has no page, as with an empty pages.
    const kestrel::io::PrefabHandle<>& PagePrefab() const override { return pages.at(pageIndex); }
    const std::vector<kestrel::io::PrefabHandle<>>& Pages() const override { return pages; }
    bool TutorialEpisode() const override { return tutorialEpisode; }
    // Compares with the listed levels alone; successors are not followed, unlike in
    // EpisodeListSlice::Contains.
    bool Contains(const plat::Ref<LevelMeta>& level) const override;
    int EpisodeNum() const override { return episodeNum; }
    // EpisodeList::Build passes the zero-based position within the slice.
    void SetEpisodeNum(int number) override { episodeNum = number; }
    OccupantOverrideWrapper& OccupantOverrides() override { return occupantOverrides; }
    OccupantReplaceGroupWrapper& ReplaceGroups() override { return replaceGroups; }
    ItemTransformationWrapper& GoldenChestReplace() override { return goldenChestReplace; }
    ItemTransformationWrapper& GoldenChestReplaceNear() override { return goldenChestReplaceNear; }
    const kestrel::io::SpriteHandle& Background() const override { return background; }
    const kestrel::io::SpriteHandle& BackgroundBlurred() const override { return backgroundBlurred; }
    const kestrel::io::SpriteHandle& DiceBackground() const override { return diceBackground; }
    const Harrowdel::RewardModifiers& RewardModifiers() const override { return rewardModifiers; }
    bool ForceAds() const override { return forceAds; }
    const kestrel::engine::OverridingInt& MinTipsLevel() const override { return minTipsLevel; }
    const kestrel::engine::OverridingInt& MaxTipsLevel() const override { return maxTipsLevel; }
    void Unload() override;
    void LoadResources(kestrel::io::IResourceManager& resources) override;
    const std::string& ShortKey() const override { return shortKey; }
    plat::Color TileColor() const override { return tileColor; }

    // Has to run before a second pass with NextPage, which does not wrap around.
    void InitFirstPage() override { pageIndex = 0; }
    bool NextPage() override;
    int PageIndex() const { return pageIndex; }

    kestrel::io::MusicHandle music;
    std::string episodeName;
    std::string shortKey;
    // When false, the episode is left out of all three slices, though EpisodeList::Build still
    // calls its LoadResources.
    bool includeIntoEpisodeList = true;
    int energyCost = 0;
    std::vector<plat::Ref<LevelMeta>> levels;
    std::vector<kestrel::io::PrefabHandle<>> pages;
    // GetLevelCount reads this flag to skip tutorial levels; the tutorial slice is chosen by the
    // key's ending instead.
    bool tutorialEpisode = false;
    bool forceAds = false;
    kestrel::engine::OverridingInt minTipsLevel;
    kestrel::engine::OverridingInt maxTipsLevel;
    OccupantOverrideWrapper occupantOverrides;
    OccupantReplaceGroupWrapper replaceGroups;
    ItemTransformationWrapper goldenChestReplace;
    ItemTransformationWrapper goldenChestReplaceNear;
    kestrel::io::SpriteHandle background;
    kestrel::io::SpriteHandle backgroundBlurred;
    kestrel::io::SpriteHandle diceBackground;
    plat::Color tileColor{1.0f, 1.0f, 1.0f, 1.0f};
    Harrowdel::RewardModifiers rewardModifiers;

  private:
    // Neither counter is in the PLAT_REGISTER list, so both start from these defaults.
    int pageIndex = 0;
    int episodeNum = 0;
};

}  // namespace Harrowdel
