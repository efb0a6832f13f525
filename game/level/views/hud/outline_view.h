// A glowing border around a set of board cells. The view keeps the colour and the highlight flag and hands every
// request to its listeners; the mediator keeps one intensity per cell and redraws the borders between cells of
// different intensity as joined polylines, each one mesh of bands closed at turning corners.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "framework/engine/view_mediator.h"
#include "framework/util/coordinate.h"
#include "game/data/tile_occupant_settings.h"
#include "game/level/core/grid_view.h"
#include "game/level/core/occupant_creator.h"
#include "game/level/core/outline_view.h"
#include "platform/core/callback.h"
#include "platform/inject/inject.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace Harrowdel {

class OutlineView : public kestrel::engine::EngineComponent, public IOutlineView {
  public:
    // Called with every request: intensity, top, includeHealthBar and the cells.
    using OutlineChanged = plat::Event<float, bool, bool, std::span<const kestrel::geom::Coordinate>>;

    glm::vec4 Color() const override { return color_; }
    void SetColor(glm::vec4 color) override;
    IOutlineView& Outline(float intensity, bool top, bool includeHealthBar,
                          std::span<const kestrel::geom::Coordinate> coordinates) override;
    void Remove() override;
    bool HighlightLayer() const override { return highlightLayer_; }
    void SetHighlightLayer(bool highlight) override { highlightLayer_ = highlight; }
    // Listeners are told apart by owner and method; they hear the requests in the order they were added.
    template <class O, class M>
    void AddListener(O* owner, M&& method) {
        listeners_.AddListener(owner, std::forward<M>(method));
    }
    template <class O, class M>
    void RemoveListener(O* owner, const M& method) {
        listeners_.RemoveListener(owner, method);
    }
    // Destroys every part drawn so far.
    void ClearOutlineSegments();
    bool ViewEnabled() const { return Enabled(); }

  private:
    glm::vec4 color_{1.0f};
    bool highlightLayer_ = false;
    OutlineChanged listeners_;
};

// A run of cell sides of one intensity; closed when its ends meet.
class OutlineSegment {
  public:
    OutlineSegment(float intensity, std::vector<kestrel::geom::Coordinate> points)
        : intensity_(intensity), points_(std::move(points)) {}
    float Intensity() const { return intensity_; }
    const std::vector<kestrel::geom::Coordinate>& Points() const { return points_; }
    kestrel::geom::Coordinate From() const { return points_.front(); }
    kestrel::geom::Coordinate To() const { return points_.back(); }
    bool Closed() const { return points_.size() > 2 && From() == To(); }
    OutlineSegment& Reverse();
    // Joins other onto an end they share, when both have the same intensity.
    bool Combine(OutlineSegment& other);

  private:
    void ExtendToEnd(const OutlineSegment& other);
    void ExtendToBegin(const OutlineSegment& other);

    float intensity_;
    std::vector<kestrel::geom::Coordinate> points_;
};

// The intensities of the board's cells and the borders between them.
class OutlineGrid {
  public:
    void Init(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    float IntensityAt(int x, int y) const;
    // Writes the cells inside the board; the last row (the health-bar row) only when asked.
    void Set(float intensity, bool includeHealthBar, std::span<const kestrel::geom::Coordinate> coordinates);
    // The sides between cells of different intensity, joined into polylines.
    std::vector<OutlineSegment> Segments() const;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<float> intensities_;
};

// Whether the way from a to b and the way from b to c differ in direction.
bool CoordinatesTurn(kestrel::geom::Coordinate a, kestrel::geom::Coordinate b, kestrel::geom::Coordinate c);

class OutlineMediator : public ViewMediator<OutlineView> {
  public:
    plat::Inject<IGridView> GridView;
    plat::InjectOptional<IOccupantSorter> OccupantSorter;
    plat::InjectOptional<IOutlineSettings> HighlightSettings;

    void OnRegister() override;
    const OutlineGrid& Grid() const { return grid_; }
    std::size_t MeshCount() const { return meshes_.size(); }

  protected:
    void OnDestroy() override;

    // The handler of every request of the view.
    void OnOutlineChanged(float intensity, bool top, bool includeHealthBar,
                          std::span<const kestrel::geom::Coordinate> coordinates);

  private:
    void DrawSegments(const std::vector<OutlineSegment>& segments, bool top);
    glm::vec3 CoordinateToWorld(kestrel::geom::Coordinate point);

    OutlineGrid grid_;
    std::vector<std::shared_ptr<plat::render::Mesh>> meshes_;
    std::shared_ptr<plat::render::Material> material_;
};

}  // namespace Harrowdel
