// The nodes of a map page's path: plain path nodes that take the colour of the level they lead to, and level nodes
// that carry a level's state and tell the page's decorations when it changes.
#pragma once

#include <glm/vec4.hpp>

#include "game/meta/core/map_types.h"
#include "platform/core/callback.h"
#include "platform/core/color.h"
#include "platform/scene/component.h"

namespace plat {
class Image;
}  // namespace plat

namespace Harrowdel {

inline glm::vec4 ToVec(const plat::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

class BaseNode : public plat::Component {
  public:
    // The node's drawing: the first image on or under it, inactive ones included.
    plat::Image* Image();
    // Hiding fades the drawing out over 0.1 s unless instant, then switches the node off.
    void SetVisible(bool visible, bool instant);
    void Deactivate();

  private:
    plat::Ref<plat::Image> cachedImage_;
    bool looked_ = false;
};

class LevelNode;

struct LevelNodeTriggerArgs {
    plat::Ref<LevelNode> node;
    LevelNodeState state = LevelNodeState::Locked;
    bool instant = false;
};

class LevelNode : public BaseNode {
  public:
    LevelNodeState State() const { return state_; }
    void Trigger(LevelNodeState state, bool instant);
    plat::Event<const LevelNodeTriggerArgs&>& OnTrigger() { return onTrigger_; }

  private:
    LevelNodeState state_ = LevelNodeState::Locked;
    plat::Event<const LevelNodeTriggerArgs&> onTrigger_;
};

class PathNode : public BaseNode {
  public:
    // Animated, the dot swells a little, takes the colour and settles back.
    void SetColor(const plat::Color& color, bool instant);
    const plat::Color& TargetColor() const { return targetColor_; }

  private:
    plat::Color targetColor_{};
};

}  // namespace Harrowdel
