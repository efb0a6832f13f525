/*
 * Turns the component's points and settings into one line item on the draw list. The points are
 * first written in world space to a member buffer that outlives the call, and each AddTo()
 * overwrites it.
 */
#include "platform/world/line_renderer.h"

#include "platform/core/codec.h"
#include "platform/core/reflect.h"
#include "platform/scene/transform.h"

namespace plat {

bool LineRenderer::AddTo(render::DrawList& list, const render::Camera* viewer) {
    if (positions.size() < 2) return false;
    world_.resize(positions.size());
    if (useWorldSpace) {
        world_ = positions;
    } else {
        const glm::mat4& m = Transform().LocalToWorld();
        // The w of 1 makes the matrix's translation count, so the points follow the object's
        // position as well as its rotation and scale.
        for (std::size_t i = 0; i < positions.size(); ++i) world_[i] = glm::vec3(m * glm::vec4(positions[i], 1.0f));
    }
    render::LineItem item;
    FillSettings(item);
    item.points = world_;
    item.startWidth = startWidth;
    item.endWidth = endWidth;
    item.startColor = {startColor.r, startColor.g, startColor.b, startColor.a};
    item.endColor = {endColor.r, endColor.g, endColor.b, endColor.a};
    if (const auto& material = SharedMaterial()) item.texture = material->MainTexture().get();
    item.textureMode = textureMode;
    item.tileLength = tileLength;
    item.textureOffset = textureOffset;
    item.loop = loop;
    // The ribbon faces back along the view direction; without a viewer the item keeps its default
    // facing.
    if (viewer) item.facing = -viewer->Forward();
    list.AddLine(item);
    return true;
}

PLAT_ENUM(render::LineTextureMode, Stretch, Tile);
PLAT_REGISTER(LineRenderer, Renderer, positions, startWidth, endWidth, startColor, endColor, useWorldSpace, loop,
              textureMode, tileLength, textureOffset);

}  // namespace plat
