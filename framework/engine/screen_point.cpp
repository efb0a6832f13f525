/*
 * Maps an object's world position to a screen point by the way its canvas is rendered. Objects
 * without a canvas, and those on a world canvas, go through the given camera.
 */
#include "framework/engine/screen_point.h"

#include "framework/engine/engine_services.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"

namespace kestrel::engine {

glm::vec3 ScreenPointOf(ICamera& camera, const plat::GameObject& object) {
    glm::vec3 world = object.Transform().Position();
    if (const plat::Canvas* canvas = plat::Canvas::Of(object)) {
        switch (canvas->RenderMode()) {
            case plat::CanvasRenderMode::ScreenOverlay:
                // An overlay's world space is its canvas space, which no camera of the scene sees.
                return glm::vec3(canvas->CanvasToScreen(glm::vec2(world)), 0.0f);
            case plat::CanvasRenderMode::Camera:
                // A camera canvas with no camera assigned is mapped like an overlay, with a depth
                // of 0.
                if (const plat::render::Camera* view = canvas->WorldCamera()) return view->WorldToScreenPoint(world);
                return glm::vec3(canvas->CanvasToScreen(glm::vec2(world)), 0.0f);
            case plat::CanvasRenderMode::World:
                break;
        }
    }
    return camera.WorldToScreenPoint(world);
}

}  // namespace kestrel::engine
