// An episode: one book of the world map, an ordered run of levels with its music, backgrounds, pages, energy cost,
// occupant replacements and reward multipliers.
#pragma once

#include <string>
#include <vector>

#include "framework/io/resource_manager.h"
#include "game/data/level_meta.h"

namespace Harrowdel {

class IEpisode {
  public:
    virtual ~IEpisode() = default;
    virtual int EnergyCost() const = 0;
    virtual const kestrel::io::MusicHandle& Music() const = 0;
    virtual const std::string& Name() const = 0;
    // The key under which the episode stands in the live-feature configuration.
    virtual const std::string& SortingName() const = 0;
    virtual bool IncludeIntoEpisodeList() const = 0;
    // A new list of the episode's levels, which callers may change.
    virtual std::vector<plat::Ref<LevelMeta>> Levels() const = 0;
    virtual const kestrel::io::PrefabHandle<>& PagePrefab() const = 0;
    // The episode's pages in order. On the map they are its map pages, which its levels fill, each page as many as
    // its template has level nodes (PageLevelNodes); a tutorial episode's are the pages of its story book.
    virtual const std::vector<kestrel::io::PrefabHandle<>>& Pages() const = 0;
    virtual bool TutorialEpisode() const = 0;
    virtual bool Contains(const plat::Ref<LevelMeta>& level) const = 0;
    virtual int EpisodeNum() const = 0;
    virtual void SetEpisodeNum(int number) = 0;
    virtual OccupantOverrideWrapper& OccupantOverrides() = 0;
    virtual OccupantReplaceGroupWrapper& ReplaceGroups() = 0;
    virtual ItemTransformationWrapper& GoldenChestReplace() = 0;
    virtual ItemTransformationWrapper& GoldenChestReplaceNear() = 0;
    virtual const kestrel::io::SpriteHandle& Background() const = 0;
    virtual const kestrel::io::SpriteHandle& BackgroundBlurred() const = 0;
    virtual const kestrel::io::SpriteHandle& DiceBackground() const = 0;
    virtual const Harrowdel::RewardModifiers& RewardModifiers() const = 0;
    virtual bool ForceAds() const = 0;
    virtual const kestrel::engine::OverridingInt& MinTipsLevel() const = 0;
    virtual const kestrel::engine::OverridingInt& MaxTipsLevel() const = 0;
    // Unloads the layout of every level.
    virtual void Unload() = 0;
    // Loads the blurred background.
    virtual void LoadResources(kestrel::io::IResourceManager& resources) = 0;
    virtual const std::string& ShortKey() const = 0;
    virtual plat::Color TileColor() const = 0;
    // A readable form for messages.
    virtual std::string ToString() const { return SortingName(); }
};

// The page-by-page building of an episode's map.
class ITutorialEpisode {
  public:
    virtual ~ITutorialEpisode() = default;
    virtual void InitFirstPage() = 0;
    // Advances to the next page; false when the current page is the last.
    virtual bool NextPage() = 0;
    // The asset of the current page.
    virtual const kestrel::io::PrefabHandle<>& PagePrefab() const = 0;
};

}  // namespace Harrowdel
