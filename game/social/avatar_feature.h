// The avatar collection: the fixed list of avatars a player picks from, kept in a live-feature record.
#pragma once

#include <string>
#include <vector>

#include "game/data/runeward_live_feature.h"
#include "platform/render/sprite_library.h"

namespace Harrowdel {

struct Avatar {
    plat::render::SpriteRef sprite;
    std::string id;

    const plat::render::SpriteRef& Sprite() const { return sprite; }
    const std::string& Id() const { return id; }
};

class IAvatarFeature {
  public:
    virtual ~IAvatarFeature() = default;
    virtual const std::vector<Avatar>& Avatars() const = 0;
    // The avatar with that id, else the first of the list; an empty avatar when the list is empty.
    virtual const Avatar& GetAvatar(const std::string& avatarId) const = 0;
};

class AvatarFeature : public RunewardLiveFeature, public IAvatarFeature {
  public:
    const std::vector<Avatar>& Avatars() const override { return avatars; }
    const Avatar& GetAvatar(const std::string& avatarId) const override;

    // The collection's order; the first avatar is the fallback.
    std::vector<Avatar> avatars{};
};

}  // namespace Harrowdel
