// The spider web as geometry: a spiral wound over spokes that run from a centre to its anchors (LogicalWeb), the
// same as flat arrays (BakedWeb), and what Generate makes of those arrays: the Verlet points and distance constraints
// of the simulation and a mesh of zero-width ribbons that the ribbon material widens.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace kestrel::util {
class RandomSource;
}

namespace Harrowdel {

// A simulated point; an immobile one is only ever placed, never integrated or pulled.
struct VerletPoint {
    glm::vec3 current{0.0f};
    glm::vec3 previous{0.0f};
    bool immobile = false;
    // The mesh vertices that follow this point.
    std::vector<int> vertices;

    VerletPoint() = default;
    explicit VerletPoint(glm::vec3 position) : current(position), previous(position) {}
    VerletPoint(glm::vec3 position, bool immobile, std::vector<int> vertices)
        : current(position), previous(position), immobile(immobile), vertices(std::move(vertices)) {}
};

// Holds two points at most `length` apart; it pulls, it never pushes.
struct VerletConstraint {
    int a = 0;
    int b = 0;
    float length = 0.0f;
    float thickness = 1.0f;
    float stiffness = 1.0f;

    VerletConstraint() = default;
    VerletConstraint(int a, int b, float length, float stiffness, float thickness)
        : a(a), b(b), length(length), thickness(thickness), stiffness(stiffness) {}
    // The rest length is the points' present distance.
    VerletConstraint(std::span<const VerletPoint> points, int a, int b, float stiffness, float thickness);

    // Pulls the two points back towards the rest length, each by half the stretch, or a mobile one by all of it
    // when the other is immobile; `globalStiffness` scales the pull.
    void Relax(std::span<VerletPoint> points, float globalStiffness) const;
};

// One Verlet step of a mobile point; `ratio` is this step's length over the previous one's.
void Integrate(VerletPoint& point, glm::vec3 acceleration, float step, float ratio);

// A closed polygon's perimeter, and the point a distance along it from point 0; a distance beyond the perimeter is
// an out-of-range error.
float PolygonPerimeterLength(std::span<const glm::vec3> points);
glm::vec3 PolygonPerimeterPoint(std::span<const glm::vec3> points, float distance);

struct BakedWeb;

class LogicalWeb {
  public:
    struct Point {
        glm::vec3 position{0.0f};
        bool immobile = false;
        // Its place in the web's points; -1 until added.
        int index = -1;

        explicit Point(glm::vec3 position = glm::vec3(0.0f)) : position(position) {}
        // "x, y, z" with two decimals each.
        std::string ToString() const;
    };
    using PointPtr = std::shared_ptr<Point>;

    // A polyline through shared points, in order along the line.
    struct Line {
        std::vector<PointPtr> points;
        int index = -1;

        Line() = default;
        explicit Line(std::vector<PointPtr> points) : points(std::move(points)) {}
        int Count() const { return static_cast<int>(points.size()); }
        const PointPtr& operator[](int i) const { return points.at(static_cast<std::size_t>(i)); }
        PointPtr& operator[](int i) { return points.at(static_cast<std::size_t>(i)); }
        void Add(PointPtr point) { points.push_back(std::move(point)); }
        void Insert(int at, PointPtr point) { points.insert(points.begin() + at, std::move(point)); }
    };
    using LinePtr = std::shared_ptr<Line>;

    // A spiral of `revolutions` turns over `anchorCount` spokes, within the square of half side `squareWidth`; each
    // anchor lies somewhere between its place on the square and the circle of that radius. `revolutions` >= 1 and
    // `squareWidth` > 0.
    static LogicalWeb Construct(float squareWidth, int anchorCount, int revolutions,
                                kestrel::util::RandomSource& random);

    const std::vector<PointPtr>& Points() const { return points_; }
    const std::vector<LinePtr>& Lines() const { return lines_; }
    const std::vector<PointPtr>& Anchors() const { return anchors_; }

    void Add(const PointPtr& point);
    void Add(const LinePtr& line);
    void Reindex();
    // Puts divisions - 1 evenly spaced points into each segment of the line, in the line and in the web's points
    // alike. The places in the points are the line's own, so the line's points must lead the points in line order.
    void Subdivide(Line& line, int divisions);
    BakedWeb Bake() const;

  private:
    std::vector<PointPtr> points_;
    std::vector<LinePtr> lines_;
    std::vector<PointPtr> anchors_;
};

// What the simulation and the mesh are made from.
struct GeneratedWeb {
    std::vector<VerletPoint> points;
    std::vector<VerletConstraint> constraints;
    std::vector<glm::vec3> anchors;
    std::vector<int> anchorIndices;
    std::vector<glm::vec3> vertices;
    // Each vertex's line direction, from its segment's far end back to its start.
    std::vector<glm::vec3> lineDirections;
    // u runs along all lines together; v is the ribbon's side, 0 or 1.
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> triangles;
};

struct BakedWeb {
    std::vector<glm::vec3> points;
    std::vector<std::vector<int>> lines;
    std::vector<glm::vec3> anchorPositions;
    std::vector<int> anchorIndices;
    std::vector<int> lineLengths;
    int lineSegments = 0;

    BakedWeb(std::vector<glm::vec3> points, std::vector<std::vector<int>> lines, std::vector<glm::vec3> anchorPositions,
             std::vector<int> anchorIndices);
    // Every line of two points or more becomes a strip of vertex pairs, one pair for each of its points.
    GeneratedWeb Generate() const;
};

}  // namespace Harrowdel
