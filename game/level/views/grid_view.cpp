/*
 * Builds the board from row objects filled with clones of one template tile, places them, and
 * answers which tile or occupant is at a cell. AddRow grows the board and Refresh then positions
 * the tiles, because positions depend on the final width and height. Lookups go through the scene
 * itself: the row number picks a row object and x is the child index within it. Tiles remember
 * their occupant, and a tile covered by a larger occupant finds it through the tile that holds it.
 */
#include "game/level/views/grid_view.h"

#include <algorithm>

#include <fmt/format.h>

#include "framework/engine/layers.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"

namespace Harrowdel {

using kestrel::geom::Coordinate;

PLAT_REGISTER(TileView, EffectView, coordinate);
PLAT_REGISTER(GridView, kestrel::engine::EngineComponent, gravityMagnitude, tile, grid, targetingView, healthBarTile,
              tileSize, tileColor);
PLAT_REGISTER(Graveyard, kestrel::engine::EngineComponent);
PLAT_REGISTER(HealthBarTileView, EffectView);

// Searched for among the ancestors on first use and then kept; a tile without a parent gets null
// and tries again on the next call.
IGridView* TileView::Grid() {
    if (!grid_) {
        if (auto* parent = GameObject().Transform().Parent())
            grid_ = parent->GameObject().GetComponentInParent<IGridView>(true);
    }
    return grid_.Peek();
}

// The location may be that of another tile: an occupant covering several cells is found under one
// anchor tile, and the others cache it from there. It must already be parented to the anchor, or
// the cache stays empty although the location is recorded.
void TileView::AddOccupant(kestrel::geom::Coordinate occupantLocation) {
    occupantLocation_ = occupantLocation;
    cachedOccupant_.Reset();
    IGridView* grid = Grid();
    plat::Ref<ITileView> anchor = grid ? grid->TileAt(occupantLocation) : nullptr;
    if (anchor.IsReadable()) cachedOccupant_ = anchor->GameObject().GetComponentInChildren<ITileOccupantView>(false);
}

// Only forgets the occupant; its game object is neither moved nor destroyed here.
plat::Ref<ITileOccupantView> TileView::RemoveOccupant() {
    plat::Ref<ITileOccupantView> occupant = cachedOccupant_;
    cachedOccupant_.Reset();
    occupantLocation_ = NotPresentLocation;
    return occupant;
}

plat::Ref<plat::GameObject> TileView::SkillTarget() {
    // The tile itself is the target when it has no occupant or when the occupant has sub-targets.
    if (!cachedOccupant_.IsReadable() || cachedOccupant_->HasSubTargets())
        return plat::Ref<plat::GameObject>(&GameObject());
    return cachedOccupant_->Effectee();
}

plat::Ref<plat::GameObject> TileView::OccupantObject() const {
    return cachedOccupant_.IsReadable() ? plat::Ref<plat::GameObject>(&cachedOccupant_->GameObject()) : nullptr;
}

glm::vec2 TileView::Position() {
    glm::vec3 position = GameObject().Transform().LocalPosition();
    return {position.x, position.y};
}

glm::vec3 TileView::Size() {
    auto box = GameObject().GetComponent<plat::BoxCollider>();
    return box ? box->Size() : glm::vec3(1.0f);
}

plat::Color TileView::Color() {
    auto renderer = GameObject().GetComponent<plat::SpriteRenderer>();
    return renderer ? renderer->color : plat::Color{};
}

void TileView::SetColor(plat::Color color) {
    if (auto renderer = GameObject().GetComponent<plat::SpriteRenderer>()) renderer->color = color;
}

void TileView::GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) {
    result.clear();
    result.emplace_back(&GameObject());
}

plat::Transform& GridView::Root() const {
    return grid ? *grid : GameObject().Transform();
}

plat::Ref<plat::Transform> GridView::Grid() const {
    return plat::Ref<plat::Transform>(&Root());
}

plat::GameObject* GridView::Row(int row) const {
    auto found = rows_.find(row);
    return found == rows_.end() ? nullptr : found->second.Peek();
}

void GridView::AddRow(int row, int width, bool visible) {
    // A repeated row number is ignored, which keeps height_ equal to the number of rows.
    if (rows_.contains(row)) return;
    ++height_;
    width_ = std::max(width_, width);
    auto rowObject = plat::GameObject::Create(fmt::format("Row{}", row), &GameObject().OwnerScene());
    rowObject->Transform().SetParent(&Root(), false);
    rowObject->Transform().ResetToIdentity();
    rows_[row] = rowObject;
    if (!tile) return;
    // Clones are added left to right because TileAt reads x as the child index; another child put
    // in between would shift the columns.
    for (int i = 0; i < width; ++i) {
        plat::CloneOptions options;
        options.parent = &rowObject->Transform();
        auto copy = tile->GameObject().Clone(options);
        copy->SetActive(true);
        auto view = copy->GetComponent<TileView>();
        Coordinate coordinate{i, row};
        view->SetColor(tileColor);
        view->SetCoordinate(coordinate);
        copy->SetName(fmt::format("[{}, {}]", coordinate.x, coordinate.y));
        copy->Transform().ResetToIdentity();
        // On the grid layer, so that the grid camera raises the tile and what stands on it above the dim.
        Layers::Grid().Set(*copy, true);
        // The rows above the visible ones hold the occupants still to fall in: their floor is neither drawn nor
        // touched. The tile stays active, so that the occupants parented to it keep moving.
        if (!visible) {
            if (auto floor = copy->GetComponent<plat::SpriteRenderer>()) floor->SetEnabled(false);
            if (auto collider = copy->GetComponent<plat::Collider>()) collider->SetEnabled(false);
        }
    }
}

void GridView::Refresh() {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (auto tileView = TileAt(x, y); tileView.IsReadable()) {
                auto& transform = tileView->GameObject().Transform();
                transform.ResetToIdentity();
                glm::vec2 position = TilePosition(x, y);
                transform.SetLocalPosition({position.x, position.y, 0.0f});
            }
}

glm::vec2 GridView::TileSize() {
    // A size left near zero counts as unset and is taken from the template tile, then stored for
    // later calls.
    if (tileSize.x * tileSize.x + tileSize.y * tileSize.y < 1e-10f && tile) {
        glm::vec3 size = tile->Size();
        tileSize = {size.x, size.y};
    }
    return tileSize;
}

// Centres the columns on x 0 and rests the last row's lower edge on y 0. With tiles of size 1,
// width 6 and height 5, column 0 is at -2.5, column 5 at 2.5, row 0 at 4.5 and row 4 at 0.5.
glm::vec2 GridView::TilePosition(int x, int y) {
    glm::vec2 size = TileSize();
    return {size.x * 0.5f + size.x * float(x) - size.x * float(width_) * 0.5f,
            size.y * float(height_ - y) - size.y * 0.5f};
}

plat::Ref<ITileView> GridView::TileAt(int x, int y) const {
    plat::GameObject* row = Row(y);
    if (!row || x < 0 || x >= row->Transform().ChildCount()) return nullptr;
    return row->Transform().Child(x).GameObject().GetComponent<ITileView>();
}

plat::Ref<ITileView> GridView::TileAt(Coordinate coordinate) const {
    if (coordinate == Coordinate::NONE) return nullptr;
    return TileAt(coordinate.x, coordinate.y);
}

plat::Ref<ITileOccupantView> GridView::OccupantAt(Coordinate coordinate) const {
    auto found = TileAt(coordinate);
    return found.IsReadable() ? found->Occupant() : nullptr;
}

// Scans from the bottom row up and from the left, so an occupant on several tiles is reported at
// the leftmost tile of its lowest row. The result (-1, -1) means not found.
Coordinate GridView::LocationOf(const plat::Ref<ITileOccupantView>& occupant) const {
    for (int y = height_ - 1; y >= 0; --y)
        for (int x = 0; x < width_; ++x)
            if (auto at = TileAt(x, y); at.IsReadable() && !at->Empty() && at->Occupant() == occupant) return {x, y};
    return {-1, -1};
}

Coordinate GridView::LocationOf(const plat::Ref<ITileView>& tileView) const {
    for (int y = height_ - 1; y >= 0; --y)
        for (int x = 0; x < width_; ++x)
            if (auto at = TileAt(x, y); at.IsReadable() && at == tileView) return {x, y};
    return {-1, -1};
}

void GridView::GetCurrentOutlines(std::vector<plat::Ref<IOutlineView>>& result) {
    std::erase_if(outlines_, [](const plat::Ref<IOutlineView>& outline) { return !outline; });
    result.clear();
    const plat::Transform* board = &GameObject().Transform();
    for (const plat::Ref<IOutlineView>& outline : outlines_) {
        if (!outline->GameObject().ActiveInHierarchy()) continue;
        // Only an outline below the board counts: for one parented elsewhere the walk ends at null
        // and it is left out, though it stays registered.
        const plat::Transform* at = outline->GameObject().Transform().Parent();
        while (at && at != board) at = at->Parent();
        if (at) result.push_back(outline);
    }
}

void GridView::AddOutline(const plat::Ref<IOutlineView>& outline) {
    if (outline && std::find(outlines_.begin(), outlines_.end(), outline) == outlines_.end())
        outlines_.push_back(outline);
}

void GridView::SetOutlinesVisible(bool visible) {
    std::vector<plat::Ref<IOutlineView>> outlines;
    GetCurrentOutlines(outlines);
    for (auto& outline : outlines) {
        glm::vec4 color = outline->Color();
        // Hides by alpha and leaves the object active, since GetCurrentOutlines skips inactive
        // outlines and could not find it to show it again.
        color.w = visible ? 1.0f : 0.0f;
        outline->SetColor(color);
    }
}

// Replaces the earlier list. An empty one lifts the restriction, and AcceptTarget then takes any
// readable tile.
void GridView::EnableTargeting(const std::vector<plat::Ref<ITileView>>& tiles) {
    targetingTiles_.clear();
    targetingTiles_.insert(targetingTiles_.end(), tiles.begin(), tiles.end());
}

bool GridView::AcceptTarget(const plat::Ref<ITileView>& tileView) const {
    if (!tileView.IsReadable()) return false;
    if (targetingTiles_.empty()) return true;
    for (auto& allowed : targetingTiles_)
        if (allowed == tileView) return true;
    return false;
}

plat::Ref<IOutlineView> GridView::TargetingView() const {
    return targetingView ? targetingView->GetComponent<IOutlineView>() : nullptr;
}

plat::Ref<ITileView> GridView::HealthBarTile() const {
    return healthBarTile;
}

void GridView::GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) {
    result.clear();
    // Covers one row more than VisibleGridHeight, counted from the bottom: if that were 5 and
    // height_ 10, rows 9 down to 4. On a shorter board the loop stops at row 0.
    for (int row = height_ - 1; row >= height_ - VisibleGridHeight - 1 && row >= 0; --row)
        if (plat::GameObject* object = Row(row)) result.emplace_back(object);
}

void Graveyard::GetOccupants(std::vector<plat::Ref<ITileOccupantView>>& result) {
    result = GameObject().GetComponentsInChildren<ITileOccupantView>(false);
}

// Placing an occupant here is a caller's error and throws instead of being ignored; RemoveOccupant
// does likewise.
void HealthBarTileView::AddOccupant(kestrel::geom::Coordinate) {
    throw std::logic_error("the health-bar tile holds no occupant");
}

plat::Ref<ITileOccupantView> HealthBarTileView::RemoveOccupant() {
    throw std::logic_error("the health-bar tile holds no occupant");
}

glm::vec2 HealthBarTileView::Position() {
    glm::vec3 position = GameObject().Transform().LocalPosition();
    return {position.x, position.y};
}

// The collider is looked up until one is found and then kept. Without one the size is zero,
// whereas TileView answers 1.
glm::vec3 HealthBarTileView::Size() {
    if (!box_) box_ = GameObject().GetComponent<plat::BoxCollider>();
    return box_ ? box_->Size() : glm::vec3(0.0f);
}

// Until the bar is available the result is empty and the next call tries again. After that the
// list is fixed, so objects the bar gains later do not appear in it.
void HealthBarTileView::GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) {
    // The bar's own objects, asked for once.
    if (!highlightablesTaken_ && HealthBar.Get()) {
        highlightablesTaken_ = true;
        HealthBar.Get()->GetHighlightGameObjects(highlightables_);
    }
    result = highlightables_;
}

}  // namespace Harrowdel
