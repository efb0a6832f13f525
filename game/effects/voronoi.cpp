/*
 * Builds a Voronoi diagram with Fortune's sweep and holds the geometry of its cells and triangles.
 * Compute feeds sites and circle events to the beach line in order of rising y, so the sweep line
 * moves towards larger y. Arcs and pending events live in two red-black trees that are also linked
 * lists, and a discarded arc or event goes to a junkyard for reuse while the stores keep
 * ownership. During the sweep edges gain their vertices through the arcs; afterwards ClipEdges
 * cuts them to the box, and CloseCells then fills the gaps in the cells with border edges. Cells
 * are indexed by site id, so a site needs its cell and id before its arc is added.
 */
#include "game/effects/voronoi.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/core/log.h"
#include "framework/util/list_ext.h"

namespace Harrowdel::Voronoi {

namespace {
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Orders by descending key and keeps the input order among equal keys. (The library's stable sort trips a
// deprecation in the standard headers we build against.)
template <class T, class Key>
void StableSortDescending(std::vector<T>& list, Key key) {
    // Sorts pairs of key and original index, so each key is computed once and the index settles
    // ties. Keys 3, 5, 3 give the index order 1, 0, 2.
    std::vector<std::pair<float, std::size_t>> order;
    order.reserve(list.size());
    // Not-a-number keys (from degenerate geometry) go last, so that the order stays strict.
    for (std::size_t i = 0; i < list.size(); ++i) {
        float k = key(list[i]);
        order.emplace_back(std::isnan(k) ? -kInfinity : k, i);
    }
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a.first > b.first || (!(b.first > a.first) && a.second < b.second);
    });
    std::vector<T> sorted;
    sorted.reserve(list.size());
    for (const auto& entry : order) sorted.push_back(std::move(list[entry.second]));
    list = std::move(sorted);
}
}  // namespace

std::string Point::ToString() const {
    return fmt::format("({}, {}, {})", x, y, z);
}

// The first vertex lands in va and fixes which site counts as left. Later callers may name the
// sites the other way round: if their right site is the stored left one, they see the edge
// reversed, and their start is this edge's vb.
void Edge::SetStartPoint(const PointRef& left, const PointRef& right, const PointRef& vertex) {
    if (!va && !vb) {
        va = vertex;
        lSite = left;
        rSite = right;
    } else if (lSite == right) {
        vb = vertex;
    } else {
        va = vertex;
    }
}

// The angle orders half-edges around the cell. Between two sites it is the direction from this
// cell's site to its neighbour, which is perpendicular to the edge.
HalfEdge::HalfEdge(EdgeRef edgeIn, const PointRef& lSite, const PointRef& rSite)
    : site(lSite), edge(std::move(edgeIn)) {
    if (rSite) {
        angle = std::atan2(rSite->y - lSite->y, rSite->x - lSite->x);
        return;
    }
    // A border edge: its direction, read with the cell on the left, gives the angle.
    PointRef a = edge->va;
    PointRef b = edge->vb;
    if (edge->lSite != lSite) std::swap(a, b);
    // This is the direction of the outward normal, so border edges sort together with the others.
    // A left border running from (0, 0) to (0, 10) gives atan2(0, -10), which is pi and points to
    // smaller x.
    angle = std::atan2(b->x - a->x, a->y - b->y);
}

Cell& Cell::Init(PointRef newSite) {
    site = std::move(newSite);
    halfEdges = {};
    closeMe = false;
    return *this;
}

// Drops half-edges whose edge has lost an end, then orders the rest by falling angle, so that each
// one should end where the next begins. Returns how many remain. ClipEdges marks discarded edges
// by clearing both ends, because the half-edges still share them after they leave the edge list.
int Cell::Prepare() {
    // Runs from the back so that an erase does not shift the entries still to be visited.
    for (std::size_t i = halfEdges.size(); i-- > 0;) {
        const Edge& edge = *halfEdges[i]->edge;
        if (!edge.va || !edge.vb) halfEdges.erase(halfEdges.begin() + static_cast<std::ptrdiff_t>(i));
    }
    StableSortDescending(halfEdges, [](const HalfEdgeRef& half) { return half->angle; });
    return static_cast<int>(halfEdges.size());
}

// Each edge contributes whichever of its two sites is not this cell's own. A border edge has no
// right site and adds nothing. The ids come out in reverse half-edge order.
std::vector<int> Cell::GetNeighborIds() const {
    std::vector<int> ids;
    for (std::size_t i = halfEdges.size(); i-- > 0;) {
        const Edge& edge = *halfEdges[i]->edge;
        if (edge.lSite && edge.lSite->id != site->id)
            ids.push_back(edge.lSite->id);
        else if (edge.rSite && edge.rSite->id != site->id)
            ids.push_back(edge.rSite->id);
    }
    return ids;
}

// Start points are enough, because in a closed cell each end point is the start of the next
// half-edge. The diagram's y goes into the z of the bounds, matching how Compute reads its own
// bounds.
Bounds Cell::GetBounds() const {
    float xmin = kInfinity, ymin = kInfinity, xmax = -kInfinity, ymax = -kInfinity;
    for (const HalfEdgeRef& half : halfEdges) {
        const Point& v = *half->GetStartPoint();
        xmin = std::min(xmin, v.x);
        ymin = std::min(ymin, v.y);
        xmax = std::max(xmax, v.x);
        ymax = std::max(ymax, v.y);
    }
    return Bounds::FromMinMax({xmin, 0.0f, ymin}, {xmax, 0.0f, ymax});
}

// Returns 1 inside, -1 outside and 0 when the point is exactly on the line of the half-edge being
// tested. It relies on the order Prepare sets, in which the interior gives a negative r.
int Cell::PointIntersection(float x, float y) const {
    for (std::size_t i = halfEdges.size(); i-- > 0;) {
        const Point& p0 = *halfEdges[i]->GetStartPoint();
        const Point& p1 = *halfEdges[i]->GetEndPoint();
        // Cross product of the half-edge with the vector to the point. For the edge (0, 0) to (0,
        // 10) and the point (5, 5), r is 5 * 0 - 5 * 10 = -50, so the point is on the inner side.
        float r = (y - p0.y) * (p1.x - p0.x) - (x - p0.x) * (p1.y - p0.y);
        if (r == 0.0f) return 0;
        if (r > 0.0f) return -1;
    }
    return 1;
}

// Red-black tree threaded in order.

template <class T>
void RBTree<T>::Insert(T* node, T* successor) {
    // Places successor directly after node in order, or before everything when node is null. The
    // caller picks the position; the tree itself compares no keys.
    T* parent = nullptr;
    if (node) {
        successor->Prev = node;
        successor->Next = node->Next;
        if (node->Next) node->Next->Prev = successor;
        node->Next = successor;
        if (node->Right) {
            // The right side is taken, so the next place in order is the empty left slot of the
            // leftmost node of that subtree.
            node = GetFirst(node->Right);
            node->Left = successor;
        } else {
            node->Right = successor;
        }
        parent = node;
    } else if (Root) {
        node = GetFirst(Root);
        successor->Prev = nullptr;
        successor->Next = node;
        node->Prev = successor;
        node->Left = successor;
        parent = node;
    } else {
        successor->Prev = successor->Next = nullptr;
        Root = successor;
    }
    successor->Left = successor->Right = nullptr;
    successor->Parent = parent;
    successor->Red = true;

    node = successor;
    // Two reds in a row break the tree's rule. A red parent is not the root, since the root is
    // kept black, so grandpa exists.
    while (parent && parent->Red) {
        T* grandpa = parent->Parent;
        Sides sides = SidesOf(grandpa, parent);
        T* uncle = grandpa->*sides.far;
        if (uncle && uncle->Red) {
            // With a red uncle, recolouring moves the conflict two levels up, and the loop goes on
            // from grandpa.
            parent->Red = uncle->Red = false;
            grandpa->Red = true;
            node = grandpa;
        } else {
            // An inner grandchild is first rotated to the outside; otherwise the rotation of
            // grandpa would only move the conflict to the other side.
            if (node == parent->*sides.far) {
                Rotate(parent, sides);
                node = parent;
                parent = node->Parent;
            }
            parent->Red = false;
            grandpa->Red = true;
            // The sides are swapped because Rotate lifts the far child, and here the parent, on
            // the near side, has to rise. It is black by now, so the loop ends.
            Rotate(grandpa, {sides.far, sides.near});
        }
        parent = node->Parent;
    }
    Root->Red = false;
}

// Unlinks node from the list and the tree, then restores the balance. The node's Prev and Next are
// null afterwards, so a caller that needs the neighbours must read them first.
template <class T>
void RBTree<T>::Remove(T* node) {
    if (node->Next) node->Next->Prev = node->Prev;
    if (node->Prev) node->Prev->Next = node->Next;
    node->Next = node->Prev = nullptr;

    T* parent = node->Parent;
    T* left = node->Left;
    T* right = node->Right;
    // The replacement is the only child, or with two children the next node in order, which has no
    // left child and can therefore be moved out easily.
    T* next = !left ? right : !right ? left : GetFirst(right);
    ReplaceChild(parent, node, next);

    bool removedRed;
    if (left && right) {
        // The replacement takes over node's colour, so the colour that is really lost is the
        // replacement's own. From here node and parent describe the spot it was taken from, where
        // black may be missing.
        removedRed = next->Red;
        next->Red = node->Red;
        next->Left = left;
        left->Parent = next;
        if (next != right) {
            parent = next->Parent;
            next->Parent = node->Parent;
            node = next->Right;
            parent->Left = node;
            next->Right = right;
            right->Parent = next;
        } else {
            next->Parent = parent;
            parent = next;
            node = next->Right;
        }
    } else {
        removedRed = node->Red;
        node = next;
    }
    if (node) node->Parent = parent;
    // Taking out a red node changes no count of blacks on a path, so nothing needs repair.
    if (removedRed) return;
    if (node && node->Red) {
        node->Red = false;
        return;
    }

    // A black node left: push the missing black up until a red node or a rotation takes it. The node may be null, a
    // leaf, so its side is read from the parent.
    do {
        // Also covers a tree that has just become empty, where node and Root are both null and
        // parent must not be read.
        if (node == Root) break;
        Sides sides = SidesOf(parent, node);
        T* sibling = parent->*sides.far;
        // A red sibling is rotated above the parent. The new sibling is black, which the cases
        // below depend on.
        if (sibling->Red) {
            sibling->Red = false;
            parent->Red = true;
            Rotate(parent, sides);
            sibling = parent->*sides.far;
        }
        if ((sibling->Left && sibling->Left->Red) || (sibling->Right && sibling->Right->Red)) {
            // The final rotation needs a red child on the far side of the sibling. If only the
            // near one is red, this turns it outwards first.
            if (!(sibling->*sides.far) || !(sibling->*sides.far)->Red) {
                (sibling->*sides.near)->Red = false;
                sibling->Red = true;
                Rotate(sibling, {sides.far, sides.near});
                sibling = parent->*sides.far;
            }
            sibling->Red = parent->Red;
            parent->Red = (sibling->*sides.far)->Red = false;
            Rotate(parent, sides);
            // The missing black has been made good, so the climb stops; node moves to the root so
            // that the last line just keeps the root black.
            node = Root;
            break;
        }
        // With no red child to borrow from, the sibling's side gives up a black too, and the
        // shortage moves up to the parent.
        sibling->Red = true;
        node = parent;
        parent = parent->Parent;
    } while (!node->Red);
    if (node) node->Red = false;
}

// Near is the side child hangs on, far the opposite one, which lets one piece of code serve both
// mirror images. A null child matches an empty left slot; in Remove that is unambiguous, because a
// side short of one black always has a sibling opposite.
template <class T>
typename RBTree<T>::Sides RBTree<T>::SidesOf(const T* parent, const T* child) {
    if (parent->Left == child) return {&RBNodeBase<T>::Left, &RBNodeBase<T>::Right};
    return {&RBNodeBase<T>::Right, &RBNodeBase<T>::Left};
}

template <class T>
void RBTree<T>::ReplaceChild(T* parent, const T* child, T* replacement) {
    if (!parent)
        Root = replacement;
    else if (parent->Left == child)
        parent->Left = replacement;
    else
        parent->Right = replacement;
}

// Lifts node's far child into node's place and makes node its near child. The order of the nodes
// is unchanged, so Prev and Next need no update. The far child must exist.
template <class T>
void RBTree<T>::Rotate(T* node, Sides sides) {
    T* lifted = node->*sides.far;
    T* parent = node->Parent;
    ReplaceChild(parent, node, lifted);
    lifted->Parent = parent;
    node->Parent = lifted;
    node->*sides.far = lifted->*sides.near;
    if (node->*sides.far) (node->*sides.far)->Parent = node;
    lifted->*sides.near = node;
}

template <class T>
T* RBTree<T>::GetFirst(T* node) {
    while (node && node->Left) node = node->Left;
    return node;
}

template <class T>
T* RBTree<T>::GetLast(T* node) {
    while (node && node->Right) node = node->Right;
    return node;
}

// The member definitions are in this file, so a tree of another node type needs its own
// instantiation here to link.
template class RBTree<BeachSection>;
template class RBTree<CircleEvent>;

// The generator.

FortuneVoronoi::FortuneVoronoi() = default;
FortuneVoronoi::~FortuneVoronoi() = default;

// Runs both before and after a computation. The stores keep the arcs and events alive, so only the
// links to them are dropped here.
void FortuneVoronoi::Reset() {
    if (!beachLine) beachLine = std::make_unique<RBTree<BeachSection>>();
    // Sections still on the line go to the junkyard, first to last.
    for (BeachSection* section = RBTree<BeachSection>::GetFirst(beachLine->Root); section;) {
        BeachSection* next = section->Next;
        section->circleEvent = nullptr;
        beachSectionJunkyard.push_back(section);
        section = next;
    }
    beachLine->Root = nullptr;
    if (!circleEvents) circleEvents = std::make_unique<RBTree<CircleEvent>>();
    circleEvents->Root = nullptr;
    firstCircleEvent = nullptr;
    edges = {};
    cells = {};
}

// Reuses the last discarded arc if there is one. Its circleEvent needs no clearing, since both
// ways into the junkyard have set it to null, and Insert overwrites the tree and list links.
BeachSection* FortuneVoronoi::CreateBeachSection(const PointRef& site) {
    if (!beachSectionJunkyard.empty()) {
        BeachSection* section = beachSectionJunkyard.back();
        beachSectionJunkyard.pop_back();
        section->site = site;
        section->edge = nullptr;
        return section;
    }
    sectionStore_.push_back(std::make_unique<BeachSection>(site));
    return sectionStore_.back().get();
}

void FortuneVoronoi::DetachBeachSection(BeachSection* section) {
    DetachCircleEvent(section);
    beachLine->Remove(section);
    beachSectionJunkyard.push_back(section);
}

void FortuneVoronoi::DetachCircleEvent(BeachSection* arc) {
    CircleEvent* event = arc->circleEvent;
    if (!event) return;
    // Must come before Remove, which clears the event's Next.
    if (!event->Prev) firstCircleEvent = event->Next;
    circleEvents->Remove(event);
    circleEventJunkyard.push_back(event);
    arc->circleEvent = nullptr;
}

// Gives the x where this arc meets the one on its left, for the sweep line at y = directrix. Each
// arc is the parabola of points equally far from its site and the sweep line; without a left
// neighbour it reaches to minus infinity.
float FortuneVoronoi::LeftBreakPoint(const BeachSection* arc, float directrix) const {
    const Point& site = *arc->site;
    float rfocx = site.x;
    float rfocy = site.y;
    float pby2 = rfocy - directrix;
    // A site on the sweep line has a parabola shrunk to a vertical ray, so the breakpoint is at
    // its own x. Leaving here also keeps the division by pby2 below from dividing by zero.
    if (pby2 == 0.0f) return rfocx;
    const BeachSection* left = arc->Prev;
    if (!left) return -kInfinity;
    float lfocx = left->site->x;
    float lfocy = left->site->y;
    float plby2 = lfocy - directrix;
    if (plby2 == 0.0f) return lfocx;
    float hl = lfocx - rfocx;
    float aby2 = 1.0f / pby2 - 1.0f / plby2;
    float b = hl / plby2;
    if (aby2 != 0.0f) {
        float inner = b * b - 2.0f * aby2 * (hl * hl / (-2.0f * plby2) - lfocy + plby2 / 2.0f + rfocy - pby2 / 2.0f);
        return rfocx + (-b + std::sqrt(inner)) / aby2;
    }
    // Equal distances to the sweep line make two parabolas of the same shape, which meet halfway:
    // sites (0, 0) and (4, 0) give x = 2. The quadratic above would divide by zero here.
    return (rfocx + lfocx) / 2.0f;
}

float FortuneVoronoi::RightBreakPoint(const BeachSection* arc, float directrix) const {
    if (arc->Next) return LeftBreakPoint(arc->Next, directrix);
    return arc->site->y == directrix ? arc->site->x : kInfinity;
}

// Registers one edge with two half-edges, one in each site's cell, each seen from its own side.
// Either vertex may be null while that end is still open.
EdgeRef FortuneVoronoi::CreateEdge(const PointRef& lSite, const PointRef& rSite, const PointRef& va,
                                   const PointRef& vb) {
    auto edge = std::make_shared<Edge>(lSite, rSite);
    edges.push_back(edge);
    if (va) edge->SetStartPoint(lSite, rSite, va);
    if (vb) edge->SetEndPoint(lSite, rSite, vb);
    cells[static_cast<std::size_t>(lSite->id)]->halfEdges.push_back(std::make_shared<HalfEdge>(edge, lSite, rSite));
    cells[static_cast<std::size_t>(rSite->id)]->halfEdges.push_back(std::make_shared<HalfEdge>(edge, rSite, lSite));
    return edge;
}

// A border edge has no right site. Its half-edge is not added here, because CloseCells has to
// insert it at the right place in the cell.
EdgeRef FortuneVoronoi::CreateBorderEdge(const PointRef& lSite, const PointRef& va, const PointRef& vb) {
    auto edge = std::make_shared<Edge>(lSite, nullptr);
    edge->va = va;
    edge->vb = vb;
    edges.push_back(edge);
    return edge;
}

void FortuneVoronoi::AddBeachSection(const PointRef& site) {
    const float x = site->x;
    const float directrix = site->y;

    // The search leaves one of four results: the same arc twice when the site falls inside it, two
    // neighbours when it hits their breakpoint, only lArc when it lies beyond the rightmost arc,
    // or neither when the line is empty or the site is left of it.
    BeachSection* lArc = nullptr;
    BeachSection* rArc = nullptr;
    BeachSection* node = beachLine->Root;
    while (node) {
        float dxl = LeftBreakPoint(node, directrix) - x;
        if (dxl > EPSILON) {
            node = node->Left;
            continue;
        }
        float dxr = x - RightBreakPoint(node, directrix);
        if (dxr > EPSILON) {
            if (!node->Right) {
                // With one arc whose site (4, 0) is on the sweep line, both its breakpoints are at
                // 4. A site at (10, 0) lies 6 to the right, finds no right child and ends up here.
                lArc = node;
                break;
            }
            node = node->Right;
            continue;
        }
        if (dxl > -EPSILON) {
            lArc = node->Prev;
            rArc = node;
        } else if (dxr > -EPSILON) {
            lArc = node;
            rArc = node->Next;
        } else {
            lArc = rArc = node;
        }
        break;
    }

    BeachSection* newArc = CreateBeachSection(site);
    // Inserting after lArc also puts the new arc before rArc; a null lArc puts it first on the
    // line.
    beachLine->Insert(lArc, newArc);

    if (!lArc && !rArc) {
        // A later site on the sweep line, left of a leftmost arc whose site is on the line too: the two share a
        // vertical bisector. Without this edge the old first arc would vanish later with no breakpoint to end.
        if (newArc->Next) newArc->Next->edge = CreateEdge(newArc->site, newArc->Next->site, nullptr, nullptr);
        return;
    }

    if (lArc == rArc) {
        // The site splits an arc in two around itself.
        DetachCircleEvent(lArc);
        // lArc stays as the left half and split becomes the right half with the same site. The old
        // event had to go first, since it was computed with a right neighbour that lArc no longer
        // has.
        BeachSection* split = CreateBeachSection(lArc->site);
        beachLine->Insert(newArc, split);
        // An arc's edge is the one traced by its left breakpoint. Both new breakpoints run along
        // the same bisector in opposite directions, so they share one edge and each later supplies
        // one end. The new arc gets no event, because its two neighbours have the same site.
        newArc->edge = split->edge = CreateEdge(lArc->site, newArc->site, nullptr, nullptr);
        AttachCircleEvent(lArc);
        AttachCircleEvent(split);
        return;
    }

    if (lArc && !rArc) {
        newArc->edge = CreateEdge(lArc->site, newArc->site, nullptr, nullptr);
        return;
    }

    if (!lArc) {
        // Only a site on the sweep line next to the leftmost arc's site, on its left, gets here; the two sites then
        // share a vertical bisector, as a site beyond the rightmost arc does.
        kestrel::debug::Log::Error("Shouldn't appear");
        rArc->edge = CreateEdge(newArc->site, rArc->site, nullptr, nullptr);
        return;
    }

    // The site lies on the breakpoint between two arcs: that breakpoint ends at a vertex here.
    DetachCircleEvent(lArc);
    DetachCircleEvent(rArc);
    // The vertex is the centre of the circle through the three sites, computed relative to lSite.
    // For (0, 0), the new site (2, 2) and (4, 0), d is -16 and the centre is (2, 0).
    const PointRef& lSite = lArc->site;
    const PointRef& rSite = rArc->site;
    float ax = lSite->x;
    float ay = lSite->y;
    float bx = site->x - ax;
    float by = site->y - ay;
    float cx = rSite->x - ax;
    float cy = rSite->y - ay;
    float d = 2.0f * (bx * cy - by * cx);
    float hb = bx * bx + by * by;
    float hc = cx * cx + cy * cy;
    PointRef vertex = Point::Make((cy * hb - by * hc) / d + ax, (bx * hc - cx * hb) / d + ay, 0.0f);
    // The old edge must get its vertex before rArc->edge is replaced two lines below.
    rArc->edge->SetStartPoint(lSite, rSite, vertex);
    newArc->edge = CreateEdge(lSite, site, nullptr, vertex);
    rArc->edge = CreateEdge(site, rSite, nullptr, vertex);
    AttachCircleEvent(lArc);
    AttachCircleEvent(rArc);
}

// Handles a circle event: the arc shrinks to nothing, its two breakpoints meet in a vertex, and a
// new edge starts there between the arcs that close the gap.
void FortuneVoronoi::RemoveBeachSection(BeachSection* section) {
    CircleEvent* event = section->circleEvent;
    const float x = event->x;
    const float y = event->yCenter;
    PointRef vertex = Point::Make(x, y, 0.0f);
    // Read the neighbours before the section leaves the line, which clears its links.
    BeachSection* previous = section->Prev;
    BeachSection* next = section->Next;
    std::vector<BeachSection*> vanishing{section};
    DetachBeachSection(section);

    // Neighbours whose event has the same centre vanish at this vertex too, as with four sites on
    // one circle. The outermost arcs have no event, for AttachCircleEvent needs both neighbours,
    // so the loops stop before leaving the line.
    auto collapses = [&](const BeachSection* arc) {
        return arc->circleEvent && std::abs(x - arc->circleEvent->x) < EPSILON &&
               std::abs(y - arc->circleEvent->yCenter) < EPSILON;
    };

    BeachSection* lArc = previous;
    while (collapses(lArc)) {
        previous = lArc->Prev;
        vanishing.insert(vanishing.begin(), lArc);
        DetachBeachSection(lArc);
        lArc = previous;
    }
    // The surviving arc on each side closes the list. Its event is dropped because it was computed
    // with a neighbour that has now gone.
    vanishing.insert(vanishing.begin(), lArc);
    DetachCircleEvent(lArc);

    BeachSection* rArc = next;
    while (collapses(rArc)) {
        next = rArc->Next;
        vanishing.push_back(rArc);
        DetachBeachSection(rArc);
        rArc = next;
    }
    vanishing.push_back(rArc);
    DetachCircleEvent(rArc);

    // Each arc's edge belongs to its left breakpoint, so every neighbouring pair finishes one edge
    // here. The vanished arcs are in the junkyard already but keep their site and edge until
    // CreateBeachSection reuses them.
    for (std::size_t i = 1; i < vanishing.size(); ++i)
        vanishing[i]->edge->SetStartPoint(vanishing[i - 1]->site, vanishing[i]->site, vertex);

    lArc = vanishing.front();
    rArc = vanishing.back();
    rArc->edge = CreateEdge(lArc->site, rArc->site, nullptr, vertex);
    AttachCircleEvent(lArc);
    AttachCircleEvent(rArc);
}

// Queues the moment when arc is squeezed out by its neighbours, if that can happen. The outermost
// arcs and an arc between two halves of the same parabola get no event.
void FortuneVoronoi::AttachCircleEvent(BeachSection* arc) {
    BeachSection* lArc = arc->Prev;
    BeachSection* rArc = arc->Next;
    if (!lArc || !rArc) return;
    const PointRef& lSite = lArc->site;
    const PointRef& cSite = arc->site;
    const PointRef& rSite = rArc->site;
    if (lSite == rSite) return;

    float bx = cSite->x;
    float by = cSite->y;
    float ax = lSite->x - bx;
    float ay = lSite->y - by;
    float cx = rSite->x - bx;
    float cy = rSite->y - by;
    // The sign tells whether the breakpoints approach each other. With arc site (0, 0), left (-2,
    // 2) and right (2, 2), d is -16, the centre is (0, 2), the radius 2, and the event falls at y
    // = 4.
    float d = 2.0f * (ax * cy - ay * cx);
    // Breakpoints that do not converge meet no circle.
    if (static_cast<double>(d) >= -2e-12) return;
    float ha = ax * ax + ay * ay;
    float hc = cx * cx + cy * cy;
    float x = (cy * ha - ay * hc) / d;
    float y = (ax * hc - cx * ha) / d;
    float ycenter = y + by;

    CircleEvent* event;
    if (!circleEventJunkyard.empty()) {
        event = circleEventJunkyard.back();
        circleEventJunkyard.pop_back();
    } else {
        eventStore_.push_back(std::make_unique<CircleEvent>());
        event = eventStore_.back().get();
    }
    event->arc = arc;
    event->site = cSite;
    event->x = x + bx;
    event->yCenter = ycenter;
    // The event is due when the sweep line touches the far side of the circle, one radius beyond
    // the centre. yCenter is kept apart because the vertex goes there.
    event->y = ycenter + std::sqrt(x * x + y * y);
    arc->circleEvent = event;

    // Finds the event that comes just before this one, ordered by y and then x. Without one, the
    // new event is the earliest and becomes the first to be handled.
    CircleEvent* predecessor = nullptr;
    CircleEvent* node = circleEvents->Root;
    while (node) {
        if (event->y < node->y || (event->y == node->y && event->x <= node->x)) {
            if (!node->Left) {
                predecessor = node->Prev;
                break;
            }
            node = node->Left;
        } else {
            if (!node->Right) {
                predecessor = node;
                break;
            }
            node = node->Right;
        }
    }
    circleEvents->Insert(predecessor, event);
    if (!predecessor) firstCircleEvent = event;
}

void FortuneVoronoi::ClipEdges(const Box& box) {
    for (std::size_t i = edges.size(); i-- > 0;) {
        Edge& edge = *edges[i];
        // The order matters: ConnectEdge supplies missing ends, and ClipEdge and the length check
        // read both. Edges outside the box or shorter than EPSILON on both axes are dropped.
        if (!ConnectEdge(edge, box) || !ClipEdge(edge, box) ||
            (std::abs(edge.va->x - edge.vb->x) < EPSILON && std::abs(edge.va->y - edge.vb->y) < EPSILON)) {
            // Clearing the ends tells Prepare to drop the half-edges that still share this edge.
            edge.va = edge.vb = nullptr;
            edges.erase(edges.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// Gives an edge without vb its ends by following the bisector of its sites to the box. A null va
// means a line open at both ends. Returns false when the edge would miss the box; an end it sets
// may still lie outside on the other axis, which ClipEdge handles.
bool FortuneVoronoi::ConnectEdge(Edge& edge, const Box& box) {
    if (edge.vb) return true;
    PointRef va = edge.va;
    const float xl = box.xl, xr = box.xr, yt = box.yt, yb = box.yb;
    const Point& lSite = *edge.lSite;
    const Point& rSite = *edge.rSite;
    const float lx = lSite.x, ly = lSite.y, rx = rSite.x, ry = rSite.y;
    const float fx = (lx + rx) / 2.0f;
    const float fy = (ly + ry) / 2.0f;
    // Set before the early returns, since both cells are open at the border even if this edge is
    // thrown away.
    cells[static_cast<std::size_t>(lSite.id)]->closeMe = true;
    cells[static_cast<std::size_t>(rSite.id)]->closeMe = true;

    PointRef vb;
    if (ry == ly) {
        if (fx < xl || fx >= xr) return false;
        // The direction keeps lSite on the left, with y growing downwards: a left site with the
        // larger x means the edge runs towards yb, otherwise towards yt.
        if (lx > rx) {
            if (!va || va->y < yt) {
                va = Point::Make(fx, yt);
            } else if (va->y >= yb) {
                return false;
            }
            vb = Point::Make(fx, yb);
        } else {
            if (!va || va->y > yb) {
                va = Point::Make(fx, yb);
            } else if (va->y < yt) {
                return false;
            }
            vb = Point::Make(fx, yt);
        }
    } else {
        // Slope and intercept of the bisector. Sites (0, 0) and (4, 2) give fm = -2 and, through
        // the midpoint (2, 1), fb = 5, so the line crosses y = 0 at x = 2.5.
        const float fm = (lx - rx) / (ry - ly);
        const float fb = fy - fm * fx;
        // Steep lines are cut at top and bottom, flat ones at left and right, so the division by
        // fm happens only when fm is larger than 1 in size.
        if (fm < -1.0f || fm > 1.0f) {
            if (lx > rx) {
                if (!va || va->y < yt) {
                    va = Point::Make((yt - fb) / fm, yt);
                } else if (va->y >= yb) {
                    return false;
                }
                vb = Point::Make((yb - fb) / fm, yb);
            } else {
                if (!va || va->y > yb) {
                    va = Point::Make((yb - fb) / fm, yb);
                } else if (va->y < yt) {
                    return false;
                }
                vb = Point::Make((yt - fb) / fm, yt);
            }
        } else {
            if (ly < ry) {
                if (!va || va->x < xl) {
                    va = Point::Make(xl, fm * xl + fb);
                } else if (va->x >= xr) {
                    return false;
                }
                vb = Point::Make(xr, fm * xr + fb);
            } else {
                if (!va || va->x > xr) {
                    va = Point::Make(xr, fm * xr + fb);
                } else if (va->x < xl) {
                    return false;
                }
                vb = Point::Make(xl, fm * xl + fb);
            }
        }
    }
    edge.va = va;
    edge.vb = vb;
    return true;
}

bool FortuneVoronoi::ClipEdge(Edge& edge, const Box& box) {
    const float ax = edge.va->x;
    const float ay = edge.va->y;
    const float dx = edge.vb->x - ax;
    const float dy = edge.vb->y - ay;
    float t0 = 0.0f;
    float t1 = 1.0f;

    // Liang-Barsky: each side narrows [t0, t1] to the part of the segment inside it.
    auto side = [&](float q, float r, float d) {
        // A segment parallel to the side is rejected only if it lies outside. Its r comes from a
        // division by zero and is not used.
        if (d == 0.0f && q < 0.0f) return false;
        if (d < 0.0f) {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        } else if (d > 0.0f) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        }
        return true;
    };
    // Right and bottom see the segment from the far side, so their move is reversed.
    float q = ax - box.xl;
    if (!side(q, -q / dx, dx)) return false;
    q = box.xr - ax;
    if (!side(q, q / dx, -dx)) return false;
    q = ay - box.yt;
    if (!side(q, -q / dy, dy)) return false;
    q = box.yb - ay;
    if (!side(q, q / dy, -dy)) return false;

    bool changed = false;
    if (t0 > 0.0f) {
        // Makes a new point instead of moving the old one, because other edges that meet at the
        // vertex share it.
        edge.va = Point::Make(ax + t0 * dx, ay + t0 * dy);
        changed = true;
    }
    if (t1 < 1.0f) {
        edge.vb = Point::Make(ax + t1 * dx, ay + t1 * dy);
        changed = true;
    }
    if (changed) {
        // A cut end leaves a gap in both cells. Both sites exist here, because border edges are
        // made only after clipping.
        cells[static_cast<std::size_t>(edge.lSite->id)]->closeMe = true;
        cells[static_cast<std::size_t>(edge.rSite->id)]->closeMe = true;
    }
    return true;
}

void FortuneVoronoi::CloseCells(const Box& box) {
    const float xl = box.xl, xr = box.xr, yt = box.yt, yb = box.yb;
    int failures = 0;
    for (std::size_t c = cells.size(); c-- > 0;) {
        Cell& cell = *cells[c];
        // Prepare has to run even for cells that need no closing, since it also removes dropped
        // half-edges and sorts the rest. A cell left with none, such as that of a single site,
        // gets no border.
        if (cell.Prepare() == 0 || !cell.closeMe) continue;

        std::size_t n = cell.halfEdges.size();
        for (std::size_t i = 0; i < n; ++i) {
            PointRef va = cell.halfEdges[i]->GetEndPoint();
            // The last half-edge is compared with the first, so the outline closes. A gap within
            // EPSILON counts as closed.
            PointRef vz = cell.halfEdges[(i + 1) % n]->GetStartPoint();
            if (std::abs(va->x - vz->x) < EPSILON && std::abs(va->y - vz->y) < EPSILON) continue;

            // Walks the border from va to vz, one side at a time, in the box's rotation.
            bool last = false;
            auto walk = [&](float x, float y, bool ends) {
                PointRef vb = Point::Make(x, y);
                EdgeRef edge = CreateBorderEdge(cell.site, va, vb);
                // The new half-edge goes right after the current one. Moving i and n along keeps
                // the order intact and lets the outer loop go on after the inserted part.
                ++i;
                cell.halfEdges.insert(cell.halfEdges.begin() + static_cast<std::ptrdiff_t>(i),
                                      std::make_shared<HalfEdge>(edge, cell.site, nullptr));
                ++n;
                va = vb;
                last = ends;
            };
            auto downLeft = [&] {
                // Each of these steps stops at vz when vz lies on its side, and otherwise goes on
                // to the corner.
                bool ends = equalWithEpsilon(vz->x, xl);
                walk(xl, ends ? vz->y : yb, ends);
            };
            auto alongBottom = [&] {
                bool ends = equalWithEpsilon(vz->y, yb);
                walk(ends ? vz->x : xr, yb, ends);
            };
            auto upRight = [&] {
                bool ends = equalWithEpsilon(vz->x, xr);
                walk(xr, ends ? vz->y : yt, ends);
            };
            auto alongTop = [&] {
                bool ends = equalWithEpsilon(vz->y, yt);
                walk(ends ? vz->x : xl, yt, ends);
            };

            // The first four checks join the border at the side va is on; the three after them
            // carry on round the box. In a box from 0 to 10, va (0, 4) and vz (6, 0) give border
            // points (0, 10), (10, 10), (10, 0) and (6, 0).
            if (!last && equalWithEpsilon(va->x, xl) && lessThanWithEpsilon(va->y, yb)) downLeft();
            if (!last && equalWithEpsilon(va->y, yb) && lessThanWithEpsilon(va->x, xr)) alongBottom();
            if (!last && equalWithEpsilon(va->x, xr) && greaterThanWithEpsilon(va->y, yt)) upRight();
            if (!last && equalWithEpsilon(va->y, yt) && greaterThanWithEpsilon(va->x, xl)) alongTop();
            if (!last) downLeft();
            if (!last) alongBottom();
            if (!last) upRight();
            if (!last) ++failures;
        }
        cell.closeMe = false;
    }
    // One gap that did not reach its end makes the result invalid; Compute still returns the
    // graph.
    valid = failures < 1;
}

VoronoiGraph FortuneVoronoi::Compute(std::shared_ptr<PointList> sites, const Bounds& bounds) {
    Reset();

    // Sorting a copy leaves the caller's list in its order. The points themselves are shared, so
    // the ids written below show up in the caller's sites.
    PointList queue = *sites;
    // Sites are taken from the back, smallest y first. Sites with equal y therefore come in
    // reverse input order, not ordered by x, which is why AddBeachSection handles a site left of
    // the whole line.
    StableSortDescending(queue, [](const PointRef& site) { return site->y; });
    // Fails on an empty list before anything is made.
    PointRef site = kestrel::util::Last(queue);
    queue.pop_back();

    int cellId = 0;
    float previousX = -kInfinity;
    float previousY = -kInfinity;
    for (;;) {
        CircleEvent* event = firstCircleEvent;
        // Whichever comes first by y, then x, is handled next; on a complete tie the circle event
        // goes first.
        if (site && (!event || site->y < event->y || (site->y == event->y && site->x < event->x))) {
            // A site at the same position as the one handled just before gets no cell, and its id
            // is not set here.
            if (site->x != previousX || site->y != previousY) {
                cells.push_back(std::make_shared<Cell>(site));
                // The id equals the cell's index, which CreateEdge uses to find the cell.
                site->id = cellId++;
                AddBeachSection(site);
                previousX = site->x;
                previousY = site->y;
            }
            if (queue.empty()) {
                site = nullptr;
            } else {
                site = queue.back();
                queue.pop_back();
            }
        } else if (event) {
            // This also detaches the event, which moves firstCircleEvent on to the next one.
            RemoveBeachSection(event->arc);
        } else {
            break;
        }
    }

    const glm::vec3 min = bounds.Min();
    const glm::vec3 max = bounds.Max();
    // The diagram lies in the x-z plane of the bounds: their z serves as the diagram's y.
    const Box box{min.x, max.x, min.z, max.z};
    ClipEdges(box);
    CloseCells(box);

    VoronoiGraph graph;
    graph.sites = std::move(sites);
    graph.cells = std::move(cells);
    graph.edges = std::move(edges);
    // Runs after the lists have been moved out, so it clears just the generator's side and returns
    // the remaining arcs for reuse.
    Reset();
    return graph;
}

// The point sets kept beside the diagram.

std::shared_ptr<SurfaceMesh> SurfaceMesh::FromPoints(const PointList& points) {
    auto surface = std::make_shared<SurfaceMesh>();
    surface->AddPoints(points);
    return surface;
}

Triangle::Triangle(PointRef a, PointRef b, PointRef c) : p1(std::move(a)), p2(std::move(b)), p3(std::move(c)) {
    AddPoints({p1, p2, p3});
}

// False when the three points share the same y within a tiny tolerance; PointInCircle would then
// have no side with a usable bisector slope.
bool Triangle::IsValid() const {
    constexpr float kFlat = 1e-15f;
    return !(std::abs(p1->y - p2->y) < kFlat && std::abs(p2->y - p3->y) < kFlat);
}

// Finds the centre where the perpendicular bisectors of two sides meet, then compares squared
// distances. A point exactly on the circle counts as inside.
bool Triangle::PointInCircle(const Point& point) const {
    if (!IsValid()) return false;
    constexpr float kFlat = 1e-15f;
    float xc, yc;
    float dy12 = p2->y - p1->y;
    float dy23 = p3->y - p2->y;
    // A horizontal side has a vertical bisector with no slope, so its midpoint gives xc directly.
    // For (0, 0), (4, 0), (0, 4), xc is 2, m2 is 1 and yc is 2, with a squared radius of 8.
    if (std::abs(dy12) < kFlat) {
        float m2 = -(p3->x - p2->x) / dy23;
        float mx2 = (p2->x + p3->x) / 2.0f;
        float my2 = (p2->y + p3->y) / 2.0f;
        xc = (p2->x + p1->x) / 2.0f;
        yc = m2 * (xc - mx2) + my2;
    } else if (std::abs(dy23) < kFlat) {
        float m1 = -(p2->x - p1->x) / dy12;
        float mx1 = (p1->x + p2->x) / 2.0f;
        float my1 = (p1->y + p2->y) / 2.0f;
        xc = (p3->x + p2->x) / 2.0f;
        yc = m1 * (xc - mx1) + my1;
    } else {
        float m1 = -(p2->x - p1->x) / dy12;
        float m2 = -(p3->x - p2->x) / dy23;
        float mx1 = (p1->x + p2->x) / 2.0f;
        float mx2 = (p2->x + p3->x) / 2.0f;
        float my1 = (p1->y + p2->y) / 2.0f;
        float my2 = (p2->y + p3->y) / 2.0f;
        xc = (m1 * mx1 - m2 * mx2 + my2 - my1) / (m1 - m2);
        yc = m1 * (xc - mx1) + my1;
    }
    float dx = p2->x - xc;
    float dy = p2->y - yc;
    float radiusSquared = dx * dx + dy * dy;
    dx = point.x - xc;
    dy = point.y - yc;
    return dx * dx + dy * dy <= radiusSquared;
}

}  // namespace Harrowdel::Voronoi
