/*
 * Checks the Voronoi generator from the bottom up: the threaded red-black tree of circle events,
 * whole graphs, and the small point and triangle helpers. Graph tests hand a shared list of sites
 * and a box to Compute, then turn the half-edges of the returned cells into polygons and judge
 * them by signed area, shared corners and point lookups. Compute writes ids into the sites it is
 * given and sets `valid` on the generator, so both are read after the call. Random draws can come
 * out invalid and are drawn again, while the fixed sets have a known outcome.
 */
#include "game/effects/voronoi.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/core/log.h"

namespace Harrowdel::Voronoi {
namespace {

// Order and duplicates are kept as given, since several tests depend on which copy of a site comes
// first.
std::shared_ptr<PointList> Sites(std::initializer_list<glm::vec2> points) {
    auto list = std::make_shared<PointList>();
    for (glm::vec2 p : points) list->push_back(Point::Make(p.x, p.y));
    return list;
}

// The plane's second axis goes into z of the bounds, and y gets a fixed span of -1 to 1. `yt` is
// the smaller of the two values, because it goes into the minimum corner.
Bounds Box(float xl, float xr, float yt, float yb) {
    return Bounds::FromMinMax({xl, -1.0f, yt}, {xr, 1.0f, yb});
}

// Takes the start of each half-edge and leaves out its end, which is the next one's start up to
// the merging of nearby vertices. The last corner joins the first without being repeated.
std::vector<glm::vec2> Polygon(const Cell& cell) {
    std::vector<glm::vec2> corners;
    for (const HalfEdgeRef& half : cell.halfEdges) corners.push_back(glm::vec2(half->GetStartPoint()->ToVector3()));
    return corners;
}

// Signed area: negative for the clockwise order of descending angles.
float SignedArea(const std::vector<glm::vec2>& polygon) {
    // Sums the cross products of neighbouring corners; the modulo closes the ring, and an empty
    // polygon gives 0. The square (0,0), (0,1), (1,1), (1,0) runs clockwise: 0 - 1 - 1 + 0 = -2,
    // halved to -1.
    float sum = 0.0f;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        glm::vec2 a = polygon[i];
        glm::vec2 b = polygon[(i + 1) % polygon.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum / 2.0f;
}

// Sites thrown into a box, kept apart by at least `spacing`, as the fracture path draws them.
std::shared_ptr<PointList> RandomSites(std::mt19937& random, int count, glm::vec2 min, glm::vec2 max, float spacing) {
    std::uniform_real_distribution<float> x(min.x, max.x);
    std::uniform_real_distribution<float> y(min.y, max.y);
    auto list = std::make_shared<PointList>();
    // A rejected point is drawn again, so this ends only if the box has room. The fullest call
    // places 41 sites 0.5 apart in a box of 7 by 5.5: each placed site rules out a disc of about
    // 0.79, so 40 of them block at most about 31.4 of 38.5.
    while (static_cast<int>(list->size()) < count) {
        glm::vec2 p{x(random), y(random)};
        bool apart = true;
        for (const PointRef& other : *list) apart = apart && glm::distance(p, glm::vec2(other->x, other->y)) >= spacing;
        if (apart) list->push_back(Point::Make(p.x, p.y));
    }
    return list;
}

// Checks one subtree's links and colours and returns its black height; appends its nodes in order.
int CheckSubtree(const CircleEvent* node, const CircleEvent* parent, std::vector<const CircleEvent*>& order) {
    // A missing child counts as one black node, so a red leaf has black height 1 and a black leaf
    // 2.
    if (!node) return 1;
    // The parent is handed down by the walk and not read from the node, so a link left stale by a
    // rotation shows up here.
    EXPECT_EQ(node->Parent, parent);
    if (node->Red && parent) EXPECT_FALSE(parent->Red) << "red node under a red parent";
    int left = CheckSubtree(node->Left, node, order);
    order.push_back(node);
    int right = CheckSubtree(node->Right, node, order);
    EXPECT_EQ(left, right) << "black heights differ";
    return left + (node->Red ? 0 : 1);
}

// The tree keeps the order it was given, threads it through Prev and Next, and stays balanced through any mix of
// inserts and removals on either side.
TEST(VoronoiTest, ThreadedTreeKeepsOrderAndBalance) {
    // The seed is fixed and the numbers are used through the remainder operator, so a failing step
    // comes up again at the same count.
    std::mt19937 random(7);
    // Owns every node for the whole test, while the tree and `expected` hold bare pointers.
    // Growing the vector moves the unique_ptrs but not the nodes, and removed nodes stay here
    // without being inserted again.
    std::vector<std::unique_ptr<CircleEvent>> pool;
    std::vector<CircleEvent*> expected;
    RBTree<CircleEvent> tree;
    auto check = [&] {
        // The root's colour is checked on its own, because CheckSubtree looks for a red pair only
        // where there is a parent. An ASSERT in this lambda leaves just the lambda, so the loop
        // below has to ask for failures itself.
        ASSERT_TRUE(!tree.Root || !tree.Root->Red);
        std::vector<const CircleEvent*> inOrder;
        CheckSubtree(tree.Root, nullptr, inOrder);
        std::vector<const CircleEvent*> threaded;
        const CircleEvent* previous = nullptr;
        // Follows the Next links without using Left or Right, so the threads are tested apart from
        // the tree's shape. After the final removal Root is null, and GetFirst and GetLast must
        // both take that and return null.
        for (const CircleEvent* node = RBTree<CircleEvent>::GetFirst(tree.Root); node; node = node->Next) {
            EXPECT_EQ(node->Prev, previous);
            threaded.push_back(node);
            previous = node;
        }
        EXPECT_EQ(RBTree<CircleEvent>::GetLast(tree.Root), previous);
        std::vector<const CircleEvent*> want(expected.begin(), expected.end());
        EXPECT_EQ(inOrder, want);
        EXPECT_EQ(threaded, want);
    };
    for (int step = 0; step < 2000; ++step) {
        // Below 8 nodes it grows each time, later in three steps of five. That is a net gain of
        // about one node in five steps, or some 400 nodes after 2000.
        bool grow = expected.size() < 8 || random() % 5 < 3;
        if (grow) {
            pool.push_back(std::make_unique<CircleEvent>());
            CircleEvent* added = pool.back().get();
            std::size_t at = random() % (expected.size() + 1);  // 0 puts it first
            // Insert puts the new node right after the one it is given, and null means the front.
            // With `at` = 3 it goes behind expected[2] and becomes expected[3], which the next
            // line repeats in the plain list.
            tree.Insert(at == 0 ? nullptr : expected[at - 1], added);
            expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at), added);
        } else {
            std::size_t at = random() % expected.size();
            tree.Remove(expected[at]);
            expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
        }
        check();
        // Stops at the first bad step; otherwise one broken link would be reported again for each
        // step that follows.
        if (testing::Test::HasFailure()) FAIL() << "at step " << step;
    }
    // Taking the front node each time empties the tree from one side, so the rebalancing has to
    // cope with a steady loss on the left, down to the empty tree.
    while (!expected.empty()) {
        tree.Remove(expected.front());
        expected.erase(expected.begin());
        check();
    }
    EXPECT_EQ(tree.Root, nullptr);
}

TEST(VoronoiTest, TwoSitesSplitTheBoxAlongTheirBisector) {
    FortuneVoronoi generator;
    auto sites = Sites({{0.0f, -1.0f}, {0.0f, 1.0f}});
    VoronoiGraph graph = generator.Compute(sites, Box(-2, 2, -2, 2));

    EXPECT_TRUE(generator.valid);
    EXPECT_EQ(graph.sites, sites);
    ASSERT_EQ(graph.cells.size(), 2u);
    EXPECT_EQ(graph.cells[0]->site, (*sites)[0]);  // lower y is swept first
    // Ids are handed out in sweep order and match the index in `cells`, so the upper site gets 1.
    EXPECT_EQ((*sites)[1]->id, 1);

    // The bisector first, then the border edges of the last cell, then the first cell's.
    ASSERT_EQ(graph.edges.size(), 7u);
    const Edge& split = *graph.edges[0];
    EXPECT_EQ(split.va->ToVector3(), glm::vec3(-2, 0, 0));
    EXPECT_EQ(split.vb->ToVector3(), glm::vec3(2, 0, 0));
    std::vector<std::pair<glm::vec2, glm::vec2>> borders;
    for (std::size_t i = 1; i < 4; ++i)
        borders.emplace_back(glm::vec2(graph.edges[i]->va->ToVector3()), glm::vec2(graph.edges[i]->vb->ToVector3()));
    // Clockwise from the left end of the bisector: up the left side, along the far side, and down
    // to the right end.
    std::vector<std::pair<glm::vec2, glm::vec2>> expected{{{-2, 0}, {-2, 2}}, {{-2, 2}, {2, 2}}, {{2, 2}, {2, 0}}};
    EXPECT_EQ(borders, expected);
    for (const CellRef& cell : graph.cells) {
        EXPECT_EQ(cell->halfEdges.size(), 4u);
        EXPECT_FALSE(cell->closeMe);
        // The bisector cuts the 4 by 4 box into two halves of 4 by 2. The sign is dropped because
        // only the size matters here.
        EXPECT_FLOAT_EQ(std::abs(SignedArea(Polygon(*cell))), 8.0f);
    }
    // Three of the four half-edges lie on the border and have no site across them, so the bisector
    // alone yields a neighbour.
    EXPECT_EQ(graph.cells[1]->GetNeighborIds(), std::vector<int>{0});
}

// Drawn as the fracture path draws them, retried while invalid. The tolerance is coarse by design: vertices and
// ends within 0.1 of each other or of the border merge, which leaves slivers of at most that width uncovered.
TEST(VoronoiTest, RandomCellsTileTheirRectangle) {
    std::mt19937 random(7);
    const glm::vec2 min{-3.0f, -2.0f};
    const glm::vec2 max{4.0f, 3.5f};
    const float boxArea = (max.x - min.x) * (max.y - min.y);
    int retries = 0;
    for (int run = 0; run < 200; ++run) {
        SCOPED_TRACE(run);
        std::shared_ptr<PointList> sites;
        VoronoiGraph graph;
        for (;;) {
            // Goes through 2 to 41 sites, five runs for each count.
            sites = RandomSites(random, 2 + run % 40, min, max, 0.5f);
            FortuneVoronoi generator;
            graph = generator.Compute(sites, Box(min.x, max.x, min.y, max.y));
            // A cell with fewer than three half-edges encloses nothing, so such a draw is repeated
            // even when the generator calls it valid.
            bool closed = std::ranges::all_of(graph.cells, [](const CellRef& c) { return c->halfEdges.size() >= 3; });
            if (generator.valid && closed) break;
            ++retries;
        }
        ASSERT_EQ(graph.cells.size(), sites->size());
        float area = 0.0f;
        for (std::size_t i = 0; i < graph.cells.size(); ++i) {
            const Cell& cell = *graph.cells[i];
            // Cells are stored in id order, which is what lets other tests find a site's cell by
            // using its id as index.
            EXPECT_EQ(cell.site->id, static_cast<int>(i));
            // Consecutive half-edges meet, up to the merging of nearby vertices.
            for (std::size_t k = 0; k < cell.halfEdges.size(); ++k) {
                const Point& end = *cell.halfEdges[k]->GetEndPoint();
                const Point& next = *cell.halfEdges[(k + 1) % cell.halfEdges.size()]->GetStartPoint();
                EXPECT_NEAR(end.x, next.x, 2 * FortuneVoronoi::EPSILON);
                EXPECT_NEAR(end.y, next.y, 2 * FortuneVoronoi::EPSILON);
            }
            float cellArea = SignedArea(Polygon(cell));
            EXPECT_LT(cellArea, 0.0f);  // clockwise around the site
            // Clockwise areas are negative, so subtracting them adds up a positive total.
            area -= cellArea;
            for (glm::vec2 corner : Polygon(cell)) {
                EXPECT_GE(corner.x, min.x - 1e-3f);
                EXPECT_LE(corner.x, max.x + 1e-3f);
                EXPECT_GE(corner.y, min.y - 1e-3f);
                EXPECT_LE(corner.y, max.y + 1e-3f);
            }
        }
        // Overlaps push the sum above the box and gaps pull it below. The upper limit allows for
        // rounding alone, the lower one for the slivers: 0.985 * 38.5 is about 37.9. An overlap
        // could still hide behind a gap of the same size, hence the grid below.
        EXPECT_LE(area, boxArea + 1e-3f);
        EXPECT_GE(area, boxArea * 0.985f);
        // No point of a fine grid lies strictly inside two cells, but near vertices that merged.
        std::vector<glm::vec2> vertices;
        for (const EdgeRef& edge : graph.edges) {
            vertices.push_back(glm::vec2(edge->va->ToVector3()));
            vertices.push_back(glm::vec2(edge->vb->ToVector3()));
        }
        for (float x = min.x + 0.05f; x < max.x; x += 0.1f)
            for (float y = min.y + 0.05f; y < max.y; y += 0.1f) {
                auto near = [&](glm::vec2 v) { return glm::distance(v, glm::vec2(x, y)) < 0.15f; };
                if (std::ranges::any_of(vertices, near)) continue;
                // PointIntersection gives 1 inside, 0 on an edge and -1 outside. A grid point on a
                // shared edge therefore counts for neither cell.
                int inside = 0;
                for (const CellRef& cell : graph.cells) inside += cell->PointIntersection(x, y) == 1;
                ASSERT_LE(inside, 1) << x << ", " << y;
            }
    }
    // Bounds the redraws over all 200 runs together, so a generator that often fails cannot pass
    // by trying long enough.
    EXPECT_LT(retries, 20);
}

TEST(VoronoiTest, CornerCellsCloseThroughTheCorner) {
    FortuneVoronoi generator;
    auto sites = Sites({{-1.8f, -1.8f}, {1.0f, 1.0f}, {1.5f, -1.0f}});
    VoronoiGraph graph = generator.Compute(sites, Box(-2, 2, -2, 2));
    ASSERT_TRUE(generator.valid);
    // Compute numbers the sites in its own order, so the cell is looked up through the site's id
    // and not its place in the input.
    const Cell& corner = *graph.cells[(*sites)[0]->id];
    std::vector<glm::vec2> polygon = Polygon(corner);
    // The search compares exactly: the corner of the box must be a vertex of the cell, not merely
    // near one.
    EXPECT_NE(std::find(polygon.begin(), polygon.end(), glm::vec2(-2, -2)), polygon.end());
    EXPECT_EQ(corner.PointIntersection(-1.8f, -1.8f), 1);
    EXPECT_EQ(corner.PointIntersection(1.9f, 1.9f), -1);
    EXPECT_EQ(corner.PointIntersection(-2.0f, -2.0f), 0);
    Bounds bounds = corner.GetBounds();
    EXPECT_FLOAT_EQ(bounds.Min().x, -2.0f);
    // The second coordinate of the plane comes back in z, as it went in through Box.
    EXPECT_FLOAT_EQ(bounds.Min().z, -2.0f);
}

TEST(VoronoiTest, RepeatedSitesAreSkippedAndKeepTheirId) {
    FortuneVoronoi generator;
    // Sites 0 and 3 are the same point, and so are 1 and 2, with other sites between the outer
    // pair. Repeats must be found in sweep order, not by comparing input neighbours.
    auto sites = Sites({{0.0f, -1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -1.0f}});
    (*sites)[1]->SetId(42);
    VoronoiGraph graph = generator.Compute(sites, Box(-2, 2, -2, 2));
    EXPECT_TRUE(generator.valid);
    ASSERT_EQ(graph.cells.size(), 2u);
    // Equal y goes in reverse input order, so the later copy of each pair makes the cell.
    EXPECT_EQ(graph.cells[0]->site, (*sites)[3]);
    EXPECT_EQ(graph.cells[1]->site, (*sites)[2]);
    // A skipped copy gets no cell and is not numbered, so the id set before the call survives.
    EXPECT_EQ((*sites)[1]->id, 42);
}

TEST(VoronoiTest, DegenerateSiteSetsEndWithoutHanging) {
    struct Case {
        const char* name;
        std::vector<glm::vec2> points;
    };
    const std::vector<Case> cases{
        {"one site", {{0.5f, 0.5f}}},
        {"all the same", {{1, 1}, {1, 1}, {1, 1}, {1, 1}}},
        {"same point apart in the input", {{1, 1}, {0, 1}, {1, 1}, {0, 1}}},
        {"row, left to right", {{-1.5f, 0}, {-0.5f, 0}, {0.5f, 0}, {1.5f, 0}}},
        {"row, right to left", {{1.5f, 0}, {0.5f, 0}, {-0.5f, 0}, {-1.5f, 0}}},
        {"column", {{0, -1.5f}, {0, -0.5f}, {0, 0.5f}, {0, 1.5f}}},
        {"diagonal", {{-1.5f, -1.5f}, {-0.5f, -0.5f}, {0.5f, 0.5f}, {1.5f, 1.5f}}},
        {"grid", {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}},
        {"cocircular", {{0, -1}, {1, 0}, {0, 1}, {-1, 0}}},
        {"on the border", {{-2, -2}, {2, 2}, {-2, 2}, {2, -2}}},
    };
    plat::ExpectLoggedError equalRows("Shouldn't appear");  // the same sites again on one line
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sites = std::make_shared<PointList>();
        for (glm::vec2 p : c.points) sites->push_back(Point::Make(p.x, p.y));
        FortuneVoronoi generator;
        VoronoiGraph graph = generator.Compute(sites, Box(-2, 2, -2, 2));
        // These sets need not give a proper tiling, so the limits are loose: Compute has to
        // return, with no more cells than sites.
        EXPECT_LE(graph.cells.size(), sites->size());
        // The limit grows with the input: 8 half-edges for one site, 40 for the nine of the grid.
        // It catches a closing loop that keeps adding border pieces.
        for (const CellRef& cell : graph.cells) EXPECT_LE(cell->halfEdges.size(), 4 * sites->size() + 4);
    }
}

TEST(VoronoiTest, RegularGridAndRowsGiveValidTilings) {
    const std::vector<std::vector<glm::vec2>> sets{
        {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}},
        {{-1.5f, 0}, {-0.5f, 0}, {0.5f, 0}, {1.5f, 0}},
        {{0, -1.5f}, {0, -0.5f}, {0, 0.5f}, {0, 1.5f}},
    };
    for (const auto& points : sets) {
        auto sites = std::make_shared<PointList>();
        for (glm::vec2 p : points) sites->push_back(Point::Make(p.x, p.y));
        FortuneVoronoi generator;
        VoronoiGraph graph = generator.Compute(sites, Box(-2, 2, -2, 2));
        // Stricter than the test before: for these layouts the generator must report success and
        // the cells must fill the box of 4 * 4 = 16.
        ASSERT_TRUE(generator.valid);
        float area = 0.0f;
        for (const CellRef& cell : graph.cells) area -= SignedArea(Polygon(*cell));
        EXPECT_NEAR(area, 16.0f, 1e-3f);
    }
}

TEST(VoronoiTest, SitesWithinToleranceOnOneLineLogTheOddCase) {
    // Has to be in place before Compute runs, since that is when the message is logged.
    plat::ExpectLoggedError expected("Shouldn't appear");
    FortuneVoronoi generator;
    // The sites are 0.05 apart, inside the 0.1 tolerance but not equal, so neither is skipped as a
    // repeat and both get a cell.
    VoronoiGraph graph = generator.Compute(Sites({{0.0f, 0.0f}, {0.05f, 0.0f}}), Box(-2, 2, -2, 2));
    EXPECT_EQ(expected.Seen(), 1);
    EXPECT_EQ(graph.cells.size(), 2u);
}

TEST(VoronoiTest, ShortEdgesAreDroppedWithTheirHalfEdges) {
    // Four sites around a point whose two vertices lie 0.02 apart: the edge between them goes.
    FortuneVoronoi generator;
    auto sites = Sites({{0.0f, -1.0f}, {-1.0f, 0.01f}, {1.0f, -0.01f}, {0.0f, 1.0f}});
    VoronoiGraph graph = generator.Compute(sites, Box(-2, 2, -2, 2));
    for (const EdgeRef& edge : graph.edges) {
        // Has to stop the test on a null end, because the next check reads through both pointers.
        ASSERT_TRUE(edge->va && edge->vb);
        // An edge is too short only when it is under 0.1 on both axes. A long level edge has no
        // height at all and still stays.
        EXPECT_FALSE(std::abs(edge->va->x - edge->vb->x) < 0.1f && std::abs(edge->va->y - edge->vb->y) < 0.1f);
    }
    for (const CellRef& cell : graph.cells)
        for (const HalfEdgeRef& half : cell->halfEdges) EXPECT_TRUE(half->edge->va && half->edge->vb);
}

TEST(VoronoiTest, ReusedGeneratorRepeatsItselfAndLeavesEarlierGraphsAlone) {
    std::mt19937 random(3);
    auto first = RandomSites(random, 30, {0, 0}, {8, 8}, 0.6f);
    // The second run gets its own points at the same places. Compute writes to the sites and the
    // first graph still holds its list, so sharing them would tie the two graphs together.
    auto second = std::make_shared<PointList>();
    for (const PointRef& p : *first) second->push_back(Point::Make(p->x, p->y));

    FortuneVoronoi generator;
    VoronoiGraph a = generator.Compute(first, Box(0, 8, 0, 8));
    // Copies of the corners, taken before the generator is used again, so that a later change
    // inside graph `a` would show.
    std::vector<std::vector<glm::vec2>> before;
    for (const CellRef& cell : a.cells) before.push_back(Polygon(*cell));
    const std::size_t sections = generator.MadeBeachSections();
    const std::size_t events = generator.MadeCircleEvents();

    VoronoiGraph b = generator.Compute(second, Box(0, 8, 0, 8));
    EXPECT_EQ(generator.MadeBeachSections(), sections);  // all taken from the junkyard
    EXPECT_EQ(generator.MadeCircleEvents(), events);
    ASSERT_EQ(a.cells.size(), b.cells.size());
    for (std::size_t i = 0; i < a.cells.size(); ++i) {
        // The first graph must be unchanged and the second must repeat it, both compared exactly.
        EXPECT_EQ(Polygon(*a.cells[i]), before[i]);
        EXPECT_EQ(Polygon(*b.cells[i]), before[i]);
    }
    EXPECT_EQ(a.edges.size(), b.edges.size());
}

TEST(VoronoiTest, EmptySiteListFails) {
    FortuneVoronoi generator;
    // A list without sites is an error for the caller to handle, not an empty graph.
    EXPECT_THROW(generator.Compute(std::make_shared<PointList>(), Box(-1, 1, -1, 1)), std::out_of_range);
}

TEST(VoronoiTest, PointsAndTriangles) {
    EXPECT_EQ(Point(1.0f, 0.5f, -2.0f).ToString(), "(1, 0.5, -2)");
    EXPECT_EQ(Point(0, 0, 0).SetId(4).id, 4);

    // The circle through these corners has its centre at (1, 1) and a radius of about 1.41. The
    // point (2, 2) is exactly that far away and counts as inside; (3, 3) is twice as far.
    Triangle t(Point::Make(0, 0), Point::Make(2, 0), Point::Make(0, 2));
    EXPECT_TRUE(t.IsValid());
    EXPECT_EQ(t.GetPoints().size(), 3u);
    EXPECT_TRUE(t.PointInCircle(Point(1, 1, 0)));
    EXPECT_TRUE(t.PointInCircle(Point(2, 2, 0)));  // on the circle
    EXPECT_FALSE(t.PointInCircle(Point(3, 3, 0)));
    // Three points on one line have no circle through them, so the triangle is invalid and even a
    // point on that line is reported as outside.
    Triangle flat(Point::Make(0, 1), Point::Make(2, 1), Point::Make(5, 1));
    EXPECT_FALSE(flat.IsValid());
    EXPECT_FALSE(flat.PointInCircle(Point(1, 1, 0)));
    EXPECT_FLOAT_EQ(t.GetPonderation(2.0f, 1.0f, 3.0f), 9.0f);
}

}  // namespace
}  // namespace Harrowdel::Voronoi
