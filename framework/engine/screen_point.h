// Where an object shows on the screen, whichever way it is drawn.
#pragma once

#include <glm/glm.hpp>

namespace plat {
class GameObject;
}

namespace kestrel::engine {

class ICamera;

// The screen point, in pixels from the lower left, at which an object shows. An object laid out on a screen canvas
// is placed by that canvas (its scale factor and screen origin), one on a camera canvas by the canvas's camera; any
// other object is seen through the given camera.
glm::vec3 ScreenPointOf(ICamera& camera, const plat::GameObject& object);

}  // namespace kestrel::engine
