// The Voronoi diagram of a set of sites clipped to a rectangle, by Fortune's sweep: the pre-cut pieces of a picture
// that shatters. Sites and vertices are shared points compared by identity; edges and half-edges are shared records,
// and the tree nodes of the sweep are owned by the generator and reused between runs.
#pragma once

#include <glm/glm.hpp>

#include "platform/render/mesh.h"

#include <memory>
#include <string>
#include <vector>

namespace Harrowdel::Voronoi {

struct Point;
struct Edge;
struct HalfEdge;
class Cell;
using PointRef = std::shared_ptr<Point>;
using EdgeRef = std::shared_ptr<Edge>;
using HalfEdgeRef = std::shared_ptr<HalfEdge>;
using CellRef = std::shared_ptr<Cell>;
using PointList = std::vector<PointRef>;

// An axis-aligned box by centre and size. The diagram lies in its x and z, read as the plane's x and y.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};

    glm::vec3 Min() const { return center - size * 0.5f; }
    glm::vec3 Max() const { return center + size * 0.5f; }
    static Bounds FromMinMax(glm::vec3 min, glm::vec3 max) { return {(min + max) * 0.5f, max - min}; }
};

// A site or a vertex. For a site, id is the index of its cell once the sweep has taken it.
struct Point {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    int id = 0;
    std::vector<HalfEdgeRef> halfEdges;  // created empty; the generator leaves it so

    Point(float x, float y, float z) : x(x), y(y), z(z) {}
    static PointRef Make(float x, float y, float z = 0.0f) { return std::make_shared<Point>(x, y, z); }
    Point& SetId(int value) {
        id = value;
        return *this;
    }
    glm::vec3 ToVector3() const { return {x, y, z}; }
    std::string ToString() const;
};

// The boundary between two cells, or a piece of the box's border when rSite is none.
struct Edge {
    PointRef lSite;
    PointRef rSite;
    PointRef va;
    PointRef vb;

    Edge(PointRef lSite, PointRef rSite) : lSite(std::move(lSite)), rSite(std::move(rSite)) {}
    // Sets the end that lies at the start when walking with lSite on the left.
    void SetStartPoint(const PointRef& left, const PointRef& right, const PointRef& vertex);
    void SetEndPoint(const PointRef& left, const PointRef& right, const PointRef& vertex) {
        SetStartPoint(right, left, vertex);
    }
};

// One side of an edge, owned by the cell of site.
struct HalfEdge {
    PointRef site;
    EdgeRef edge;
    float angle = 0.0f;  // radians; sorts the half-edges of a cell around its site

    HalfEdge(EdgeRef edge, const PointRef& lSite, const PointRef& rSite);
    const PointRef& GetStartPoint() const { return edge->lSite == site ? edge->va : edge->vb; }
    const PointRef& GetEndPoint() const { return edge->lSite == site ? edge->vb : edge->va; }
};

class Cell {
  public:
    PointRef site;
    std::vector<HalfEdgeRef> halfEdges;
    bool closeMe = false;

    explicit Cell(PointRef site) : site(std::move(site)) {}
    Cell& Init(PointRef newSite);
    // Drops the half-edges whose edge lacks an end and orders the rest by descending angle; returns how many remain.
    int Prepare();
    // The ids of the neighbouring sites, from the last half-edge to the first.
    std::vector<int> GetNeighborIds() const;
    // The box around the half-edges' start points, in the x/z convention of the bounding box.
    Bounds GetBounds() const;
    // 1 inside, 0 on the border, -1 outside.
    int PointIntersection(float x, float y) const;
};

struct VoronoiGraph {
    std::shared_ptr<PointList> sites = std::make_shared<PointList>();
    std::vector<CellRef> cells;
    std::vector<EdgeRef> edges;
};

// A node threaded in left-to-right order through Prev and Next. The links do not own: the tree's owner does.
template <class T>
struct RBNodeBase {
    T* Parent = nullptr;
    T* Prev = nullptr;
    T* Next = nullptr;
    T* Left = nullptr;
    T* Right = nullptr;
    bool Red = false;

    bool Black() const { return !Red; }

  private:
    // Only the node type that names itself as T derives from it.
    RBNodeBase() = default;
    friend T;
};

template <class T>
class RBTree {
  public:
    T* Root = nullptr;

    // Places successor right after node in order; a null node makes it the first.
    void Insert(T* node, T* successor);
    void Remove(T* node);
    static T* GetFirst(T* node);
    static T* GetLast(T* node);

  private:
    // A child link. Each balancing case is written once, for a node on the near side of its parent, and serves its
    // mirror image with the two links swapped.
    using Link = T* RBNodeBase<T>::*;
    struct Sides {
        Link near;
        Link far;
    };
    static Sides SidesOf(const T* parent, const T* child);
    // Puts replacement where child hung under parent, or at the root when there is no parent.
    void ReplaceChild(T* parent, const T* child, T* replacement);
    // Lowers node to its near side and lifts its far child into its place.
    void Rotate(T* node, Sides sides);
};

struct CircleEvent;

struct BeachSection : RBNodeBase<BeachSection> {
    PointRef site;
    CircleEvent* circleEvent = nullptr;
    EdgeRef edge;  // traced by the breakpoint on this arc's left

    explicit BeachSection(PointRef site) : site(std::move(site)) {}
};

struct CircleEvent : RBNodeBase<CircleEvent> {
    BeachSection* arc = nullptr;
    PointRef site;
    float x = 0.0f;
    float y = 0.0f;  // where the sweep meets it: the circle's far end
    float yCenter = 0.0f;
};

class FortuneVoronoi {
  public:
    static constexpr float EPSILON = 0.1f;

    FortuneVoronoi();
    ~FortuneVoronoi();
    FortuneVoronoi(const FortuneVoronoi&) = delete;
    FortuneVoronoi& operator=(const FortuneVoronoi&) = delete;

    // The diagram of the sites inside the box; sets valid to whether every cell could be closed. The graph keeps the
    // very list given. Throws std::out_of_range on an empty list.
    VoronoiGraph Compute(std::shared_ptr<PointList> sites, const Bounds& box);
    bool Valid() const { return valid; }

    static bool equalWithEpsilon(float a, float b) { return std::abs(a - b) < EPSILON; }
    static bool lessThanWithEpsilon(float a, float b) { return b - a > EPSILON; }
    static bool greaterThanWithEpsilon(float a, float b) { return a - b > EPSILON; }
    static bool greaterThanOrEqualWithEpsilon(float a, float b) { return b - a < EPSILON; }
    static bool lessThanOrEqualWithEpsilon(float a, float b) { return a - b < EPSILON; }

    // How many sections and events were ever made; the junkyards keep them for the next run.
    std::size_t MadeBeachSections() const { return sectionStore_.size(); }
    std::size_t MadeCircleEvents() const { return eventStore_.size(); }

    std::vector<EdgeRef> edges;
    std::vector<CellRef> cells;
    std::vector<BeachSection*> beachSectionJunkyard;
    std::vector<CircleEvent*> circleEventJunkyard;
    std::unique_ptr<RBTree<BeachSection>> beachLine;
    std::unique_ptr<RBTree<CircleEvent>> circleEvents;
    CircleEvent* firstCircleEvent = nullptr;
    bool valid = false;

  private:
    struct Box {
        float xl, xr, yt, yb;
    };

    void Reset();
    void AddBeachSection(const PointRef& site);
    void RemoveBeachSection(BeachSection* section);
    BeachSection* CreateBeachSection(const PointRef& site);
    void DetachBeachSection(BeachSection* section);
    void AttachCircleEvent(BeachSection* arc);
    void DetachCircleEvent(BeachSection* arc);
    float LeftBreakPoint(const BeachSection* arc, float directrix) const;
    float RightBreakPoint(const BeachSection* arc, float directrix) const;
    EdgeRef CreateEdge(const PointRef& lSite, const PointRef& rSite, const PointRef& va, const PointRef& vb);
    EdgeRef CreateBorderEdge(const PointRef& lSite, const PointRef& va, const PointRef& vb);
    void ClipEdges(const Box& box);
    bool ConnectEdge(Edge& edge, const Box& box);
    bool ClipEdge(Edge& edge, const Box& box);
    void CloseCells(const Box& box);

    // Every section and event ever made; the tree links and the junkyards point into these.
    std::vector<std::unique_ptr<BeachSection>> sectionStore_;
    std::vector<std::unique_ptr<CircleEvent>> eventStore_;
};

// Point sets that nothing in the game uses yet, kept with the diagram.
class Surface {
  public:
    virtual ~Surface() = default;
    PointList points;

    void AddPoints(const PointList& more) { points.insert(points.end(), more.begin(), more.end()); }
    const PointList& GetPoints() const { return points; }
    float GetPonderation(float distance, float min, float max) const { return max / min * distance + max; }
};

class SurfaceMesh : public Surface {
  public:
    std::shared_ptr<plat::render::Mesh> mesh;

    static std::shared_ptr<SurfaceMesh> FromPoints(const PointList& points);
};

class Triangle : public Surface {
  public:
    PointRef p1, p2, p3;

    Triangle(PointRef a, PointRef b, PointRef c);
    // False when the three points share one y.
    bool IsValid() const;
    bool PointIn(const Point&) const { return true; }
    // Whether the point lies inside or on the circle through the three points.
    bool PointInCircle(const Point& point) const;
};

class Delaunay {};

}  // namespace Harrowdel::Voronoi
