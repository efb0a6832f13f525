// A titled row of reward icons: one copy of the prototype item per sprite, under the row's layout group.
#pragma once

#include <vector>

#include "framework/engine/component.h"
#include "framework/engine/view_mediator.h"
#include "platform/render/sprite_library.h"

namespace plat {
class GameObject;
class LayoutGroup;
class Text;
}  // namespace plat

namespace Harrowdel {

class IRewardPopulator {
  public:
    virtual ~IRewardPopulator() = default;
    // Replaces the row's icons with these; an empty list hides the row and its title.
    virtual void Init(const std::vector<plat::render::SpriteRef>& sprites) = 0;
};

class RewardPopulator : public kestrel::engine::EngineComponent, public IRewardPopulator {
  public:
    plat::Ref<plat::LayoutGroup> layoutGroup;
    // The item to copy; its child "Icon" carries the image.
    plat::Ref<plat::GameObject> prototype;
    plat::Ref<plat::Text> title;

    void Init(const std::vector<plat::render::SpriteRef>& sprites) override;
    bool ViewEnabled() const { return Enabled(); }
};

// The row is filled by whoever shows it; its mediator has nothing to add.
class RewardPopulatorMediator : public ViewMediator<RewardPopulator> {};

}  // namespace Harrowdel
