// Outlines in the plane: area and centroid, containment, inflating, ear-clipping triangulation and a convex hull.
// Outlines are closed (the last point joins the first); counter-clockwise with y up has a positive area.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <span>
#include <vector>

namespace kestrel::geom {

namespace Polygon {
// By the shoelace formula; a degenerate outline gives a non-numeric centroid.
void CalculateAreaAndCentroid(std::span<const glm::vec2> polygonPath, float& area, glm::vec2& centroid);
glm::vec2 GetCentroid(std::span<const glm::vec2> polygonPath);
glm::vec2 GetSize(std::span<const glm::vec2> path);
// In place, about the centroid or the given centre.
void ScalePath(std::span<glm::vec2> polygonPath, float scale);
void ScalePath(std::span<glm::vec2> polygonPath, float scale, glm::vec2 centroid);
void ScalePathWithOffset(std::span<glm::vec2> path, float scale, glm::vec2 offset);
void ScalePathWithOffset(std::span<glm::vec2> path, float scale, glm::vec2 centroid, glm::vec2 offset);
// The even-odd crossing test; points on an edge fall either way.
bool IsPointInsidePolygon(std::span<const glm::vec2> polygonPath, glm::vec2 point);
bool IsInside(std::span<const glm::vec2> polygonPath, std::span<const glm::vec2> polygon);
// Touching end points count as meeting; parallel segments never meet.
bool LinesIntersect(glm::vec2 p1, glm::vec2 p2, glm::vec2 p3, glm::vec2 p4);
bool Intersects(std::span<const glm::vec2> polygonPath, std::span<const glm::vec2> polygon);
// cornerCount points, the first one step past angle 0 and the last at a full turn.
std::vector<glm::vec2> CreateCircle(float radius, float cornerCount, glm::vec2 pos = {});
std::vector<glm::vec3> CreateCircle(float radius, float cornerCount, glm::vec3 pos);
// In place: each point moves by (inflate - 1) along its edges' outward normals, seeing its already moved
// predecessor.
std::span<glm::vec2> Expand(std::span<glm::vec2> polygon, float inflate);
std::span<glm::vec3> Expand(std::span<glm::vec3> polygon, float inflate);
}  // namespace Polygon

// Ear clipping over a copy of the outline; three point indices per triangle.
class Triangulator {
  public:
    explicit Triangulator(std::span<const glm::vec2> points) : m_points(points.begin(), points.end()) {}
    std::vector<int> Triangulate() const;

  private:
    std::vector<glm::vec2> m_points;
};

namespace ConvexHull {
// The monotone chain on the x-z plane into the caller's buffer (at least 16 entries, up to twice the point count
// during the run; throws std::out_of_range when short). Points are sorted in place by z, then x.
void Compute(std::span<glm::vec3> points, std::span<glm::vec3> hull, int& hullSize);
}  // namespace ConvexHull

}  // namespace kestrel::geom
