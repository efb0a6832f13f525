#include "game/social/avatar_feature.h"

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_RECORD(Avatar, sprite, id);
PLAT_REGISTER(AvatarFeature, RunewardLiveFeature, avatars);

const Avatar& AvatarFeature::GetAvatar(const std::string& avatarId) const {
    static const Avatar none;
    for (auto& avatar : avatars)
        if (avatar.id == avatarId) return avatar;
    return avatars.empty() ? none : avatars.front();
}

}  // namespace Harrowdel
