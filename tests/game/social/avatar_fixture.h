// The baked avatar portraits, through a sprite library over the build's data folder, and collections made of them.
#pragma once

#include <string>

#include "game/social/avatar_feature.h"
#include "platform/render/sprite_library.h"

namespace Harrowdel::testing {

inline constexpr const char* kAvatarPictures[] = {
    "avatars/avatar_fox",   "avatars/avatar_dwarf",  "avatars/avatar_owl",  "avatars/avatar_elf",
    "avatars/avatar_witch", "avatars/avatar_knight", "avatars/avatar_frog", "avatars/avatar_bear"};

struct AvatarPictures {
    plat::render::SpriteLibrary library{HARROWDEL_DATA_DIR, false};

    // Avatar i shows picture i modulo the eight and is called "a" + i.
    plat::Ref<AvatarFeature> Collection(int count) {
        auto feature = plat::New<AvatarFeature>();
        for (int i = 0; i < count; ++i)
            feature->avatars.push_back(Avatar{kAvatarPictures[i % 8], "a" + std::to_string(i)});
        return feature;
    }
    plat::render::SpriteRef Picture(int i) { return library.Find(kAvatarPictures[i % 8]); }
};

}  // namespace Harrowdel::testing
