/*
 * Registers the avatar records for loading and resolves an avatar to its picture and an id to its
 * avatar, with a fallback at each step instead of an error.
 */
#include "game/social/avatar_feature.h"

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_RECORD(Avatar, sprite, id);
PLAT_REGISTER(AvatarFeature, RunewardLiveFeature, avatars);

plat::render::SpriteRef Avatar::Sprite() const {
    auto* library = plat::render::SpriteLibrary::Current();
    if (!library || !library->Has(sprite)) return {};
    return library->Find(sprite);
}

const Avatar& AvatarFeature::GetAvatar(const std::string& avatarId) const {
    // Static, because the function returns a reference that must outlive the call.
    static const Avatar none;
    for (auto& avatar : avatars)
        if (avatar.id == avatarId) return avatar;
    return avatars.empty() ? none : avatars.front();
}

}  // namespace Harrowdel
