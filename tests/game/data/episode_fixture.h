// Episodes made in code, for the tests of the episode list and of what reads it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/data/episode_feature.h"

namespace Harrowdel::testing {

// The checkout, whose content folder the list's resources read.
inline std::filesystem::path Root() {
    const char* root = std::getenv("HARROWDEL_ROOT");
    return root ? std::filesystem::path(root) : std::filesystem::current_path();
}

inline plat::Ref<LevelMeta> MakeLevel(const std::string& name) {
    auto level = plat::New<LevelMeta>();
    level->level.handle = "layouts/" + name;
    return level;
}

// An episode of one page and `levels` levels, "KEY_1" on; its short key is "KEYs".
inline plat::Ref<EpisodeFeature> MakeEpisode(const std::string& key, int levels, bool include = true) {
    auto episode = plat::New<EpisodeFeature>();
    episode->info.key = key;
    episode->shortKey = key + "s";
    episode->includeIntoEpisodeList = include;
    episode->pages.resize(1);
    // The list loads every episode's blurred background.
    episode->backgroundBlurred.handle = "sprites/forest_ruin_blurred";
    for (int i = 1; i <= levels; ++i) episode->levels.push_back(MakeLevel(key + "_" + std::to_string(i)));
    return episode;
}

}  // namespace Harrowdel::testing
