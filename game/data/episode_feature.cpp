/*
 * Registers the designer fields for reflection and implements the few operations that need more
 * than a getter, such as paging and releasing the handles of the levels.
 */
#include "game/data/episode_feature.h"

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(EpisodeFeature, RunewardLiveFeature, music, episodeName, shortKey, includeIntoEpisodeList, energyCost,
              levels, pages, tutorialEpisode, forceAds, minTipsLevel, maxTipsLevel, occupantOverrides, replaceGroups,
              goldenChestReplace, goldenChestReplaceNear, background, backgroundBlurred, diceBackground, tileColor,
              rewardModifiers);

bool EpisodeFeature::Contains(const plat::Ref<LevelMeta>& level) const {
    for (auto& listed : levels)
        if (listed == level) return true;
    return false;
}

// Returns false on the last page and stays there: with three pages pageIndex goes 0, 1, 2 and then
// remains 2.
bool EpisodeFeature::NextPage() {
    if (static_cast<int>(pages.size()) == pageIndex + 1) return false;
    ++pageIndex;
    return true;
}

void EpisodeFeature::Unload() {
    for (auto& level : levels)
        if (level) level->LevelHandle().Unload();
}

// The other sprites, the music and the page prefabs are not loaded by this call.
void EpisodeFeature::LoadResources(kestrel::io::IResourceManager& resources) {
    resources.Load(backgroundBlurred);
}

}  // namespace Harrowdel
