// The shadow a die casts on the tray it lies in.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/effects/shadow_effects.h"

namespace Harrowdel {

class IDiceView;

// The tray is drawn face on and a die hops up the screen from its place, so the floor under a die is the height of
// its place in the tray, not one ground level of the world: the shadow stays on that floor under the die, follows it
// sideways and turns with its visible square, and shrinks and fades as the die rises. It keeps the tray's layer
// whatever layer the die is raised to. It is a simple shadow all the same, so the shadow-hide effect fades it and
// its offset reads as before.
class DiceShadow : public SimpleShadow {
  public:
    // Where the shadow falls from the die's foot, in tray units: the light comes from the upper left.
    glm::vec2 offset{0.18f, -0.22f};
    // Depth in the tray: in front of the tray's own picture, behind every die.
    float depth = 0.9f;

    // The die's height above its place, in tray units (0 at rest).
    float Height() const;

  protected:
    void Start() override;
    void LateUpdate() override;

  private:
    plat::Ref<plat::Transform> tm;
    plat::Ref<plat::Transform> die;
    plat::Ref<IDiceView> view;
    plat::Ref<plat::SpriteRenderer> spriteRenderer;
    glm::vec3 nearScale{1.0f};
    glm::quat originalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool started = false;
};

// The turn about the view axis of a cube with rotation `rotation`, as its outline is seen face on: the angle of its
// edge that lies most in the screen's plane, in radians within [-pi/4, pi/4).
float SquareTurnSeen(const glm::quat& rotation);

}  // namespace Harrowdel
