// The avatar collection: the fixed list of avatars a player picks from, kept in a live-feature record.
#pragma once

#include <string>
#include <vector>

#include "game/data/runeward_live_feature.h"
#include "platform/render/sprite_library.h"

namespace Harrowdel {

// One portrait: its baked image name, looked up when it is shown, so that the record loads without pictures.
struct Avatar {
    std::string sprite;
    std::string id;

    // The picture from the current sprite library; empty without one or for an unknown name.
    plat::render::SpriteRef Sprite() const;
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
