// A glowing border drawn on the board around a set of cells: the player's target, the area an aimed skill would hit
// (inner borders between zones of different strength), or the board with the health-bar row. The view keeps the
// colour and the highlight flag and hands every request to its listeners, which draw the geometry.
#pragma once

#include <span>

#include <glm/glm.hpp>

#include "framework/engine/component.h"
#include "framework/util/coordinate.h"

namespace Harrowdel {

class IOutlineView : public virtual kestrel::engine::IComponent {
  public:
    virtual glm::vec4 Color() const = 0;
    // Also recolours every part already drawn.
    virtual void SetColor(glm::vec4 color) = 0;
    // Sets the intensity of the cells (0 is outside); `top` draws above the occupants, and includeHealthBar lets
    // the cells reach the health-bar row under the front row. Returns the view itself.
    virtual IOutlineView& Outline(float intensity, bool top, bool includeHealthBar,
                                  std::span<const kestrel::geom::Coordinate> coordinates) = 0;
    // Destroys the outline's object with everything drawn.
    virtual void Remove() = 0;
    virtual bool HighlightLayer() const = 0;
    virtual void SetHighlightLayer(bool highlight) = 0;
};

}  // namespace Harrowdel
