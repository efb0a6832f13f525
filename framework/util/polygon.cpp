#include "framework/util/polygon.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace kestrel::geom {

namespace Polygon {

void CalculateAreaAndCentroid(std::span<const glm::vec2> p, float& area, glm::vec2& centroid) {
    area = 0;
    centroid = {0, 0};
    std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t j = (i + 1) % n;
        float d = p[i].x * p[j].y - p[i].y * p[j].x;
        area += d;
        centroid += (p[i] + p[j]) * d;
    }
    area *= 0.5f;
    centroid /= 6 * area;
}

glm::vec2 GetCentroid(std::span<const glm::vec2> polygonPath) {
    float area = 0;
    glm::vec2 centroid;
    CalculateAreaAndCentroid(polygonPath, area, centroid);
    return centroid;
}

glm::vec2 GetSize(std::span<const glm::vec2> path) {
    if (path.empty()) return {0, 0};
    glm::vec2 lo = path[0], hi = path[0];
    for (glm::vec2 p : path) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return hi - lo;
}

void ScalePath(std::span<glm::vec2> polygonPath, float scale) {
    ScalePath(polygonPath, scale, GetCentroid(polygonPath));
}

void ScalePath(std::span<glm::vec2> polygonPath, float scale, glm::vec2 c) {
    for (glm::vec2& p : polygonPath) p = c + (p - c) * scale;
}

void ScalePathWithOffset(std::span<glm::vec2> path, float scale, glm::vec2 offset) {
    for (glm::vec2& p : path) p -= offset;
    ScalePath(path, scale);
    for (glm::vec2& p : path) p += offset;
}

void ScalePathWithOffset(std::span<glm::vec2> path, float scale, glm::vec2 centroid, glm::vec2 offset) {
    for (glm::vec2& p : path) p -= offset;
    ScalePath(path, scale, centroid);
    for (glm::vec2& p : path) p += offset;
}

bool IsPointInsidePolygon(std::span<const glm::vec2> path, glm::vec2 point) {
    bool inside = false;
    std::size_t n = path.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        glm::vec2 pi = path[i], pj = path[j];
        if ((point.y < pj.y) != (point.y < pi.y) && point.x < (pj.x - pi.x) * (point.y - pi.y) / (pj.y - pi.y) + pi.x)
            inside = !inside;
    }
    return inside;
}

bool IsInside(std::span<const glm::vec2> polygonPath, std::span<const glm::vec2> polygon) {
    return std::ranges::all_of(polygon, [&](glm::vec2 p) { return IsPointInsidePolygon(polygonPath, p); });
}

bool LinesIntersect(glm::vec2 p1, glm::vec2 p2, glm::vec2 p3, glm::vec2 p4) {
    glm::vec2 a = p2 - p1, b = p3 - p4, c = p1 - p3;
    float den = a.y * b.x - a.x * b.y;
    if (den == 0) return false;
    float alpha = b.y * c.x - b.x * c.y;
    float beta = a.x * c.y - a.y * c.x;
    if (den > 0) return alpha >= 0 && alpha <= den && beta >= 0 && beta <= den;
    return alpha <= 0 && alpha >= den && beta <= 0 && beta >= den;
}

bool Intersects(std::span<const glm::vec2> polygonPath, std::span<const glm::vec2> polygon) {
    for (glm::vec2 p : polygon)
        if (IsPointInsidePolygon(polygonPath, p)) return true;
    std::size_t n = polygonPath.size(), m = polygon.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = 0; k < m; ++k)
            if (LinesIntersect(polygonPath[i], polygonPath[(i + 1) % n], polygon[k], polygon[(k + 1) % m])) return true;
    return false;
}

std::vector<glm::vec2> CreateCircle(float radius, float cornerCount, glm::vec2 pos) {
    std::vector<glm::vec2> points;
    if (cornerCount <= 0) return points;
    float step = 1 / cornerCount * 6.2831855f;
    float a = 0;
    while (static_cast<float>(points.size()) < cornerCount) {
        a += step;
        points.push_back(pos + glm::vec2(std::cos(a) * radius, std::sin(a) * radius));
    }
    return points;
}

std::vector<glm::vec3> CreateCircle(float radius, float cornerCount, glm::vec3 pos) {
    std::vector<glm::vec3> points;
    for (glm::vec2 p : CreateCircle(radius, cornerCount, glm::vec2(pos.x, pos.y))) points.emplace_back(p, pos.z);
    return points;
}

namespace {
template <class V>
glm::vec2 UnitNormal(V edge) {
    float length = glm::length(edge);
    if (length <= 1e-5f) return {0, 0};
    return glm::vec2(edge.y, -edge.x) / length;
}

template <class V>
void Inflate(std::span<V> polygon, float inflate) {
    std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        V prev = polygon[i == 0 ? n - 1 : i - 1];
        V next = polygon[i + 1 == n ? 0 : i + 1];
        V& cur = polygon[i];
        glm::vec2 move = (inflate - 1) * (UnitNormal(cur - prev) + UnitNormal(next - cur));
        cur.x += move.x;
        cur.y += move.y;
    }
}
}  // namespace

std::span<glm::vec2> Expand(std::span<glm::vec2> polygon, float inflate) {
    Inflate(polygon, inflate);
    return polygon;
}

std::span<glm::vec3> Expand(std::span<glm::vec3> polygon, float inflate) {
    Inflate(polygon, inflate);
    return polygon;
}

}  // namespace Polygon

namespace {
float Cross(glm::vec2 a, glm::vec2 b) {
    return a.x * b.y - a.y * b.x;
}
}  // namespace

std::vector<int> Triangulator::Triangulate() const {
    std::vector<int> indices;
    int n = static_cast<int>(m_points.size());
    if (n < 3) return indices;
    float area = 0;
    for (int p = n - 1, q = 0; q < n; p = q++) area += m_points[p].x * m_points[q].y - m_points[q].x * m_points[p].y;
    area *= 0.5f;
    std::vector<int> V(static_cast<std::size_t>(n));
    for (int v = 0; v < n; ++v) V[v] = area > 0 ? v : n - 1 - v;

    const float epsilon = std::numeric_limits<float>::denorm_min();
    int nv = n, count = 2 * nv;
    for (int v = nv - 1; nv > 2;) {
        if (count-- <= 0) return indices;
        int u = v < nv ? v : 0;
        v = u + 1 < nv ? u + 1 : 0;
        int w = v + 1 < nv ? v + 1 : 0;
        glm::vec2 A = m_points[V[u]], B = m_points[V[v]], C = m_points[V[w]];
        bool ear = (B.x - A.x) * (C.y - A.y) - (B.y - A.y) * (C.x - A.x) >= epsilon;
        for (int p = 0; ear && p < nv; ++p) {
            if (p == u || p == v || p == w) continue;
            glm::vec2 P = m_points[V[p]];
            if (Cross(C - B, P - B) >= 0 && Cross(A - C, P - C) >= 0 && Cross(B - A, P - A) >= 0) ear = false;
        }
        if (!ear) continue;
        indices.insert(indices.end(), {V[u], V[v], V[w]});
        V.erase(V.begin() + v);
        --nv;
        count = 2 * nv;
    }
    std::ranges::reverse(indices);
    return indices;
}

namespace ConvexHull {

namespace {
float Cross(glm::vec3 o, glm::vec3 a, glm::vec3 b) {
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}
}  // namespace

void Compute(std::span<glm::vec3> points, std::span<glm::vec3> hull, int& hullSize) {
    hullSize = 0;
    if (points.size() < 2) return;
    if (hull.size() < 16) throw std::out_of_range("the hull buffer holds fewer than 16 entries");
    std::fill(hull.begin(), hull.begin() + 16, glm::vec3(0));
    // Ties in z are ordered by x, so that collinear corners are kept.
    std::ranges::sort(points, [](glm::vec3 a, glm::vec3 b) { return a.z != b.z ? a.z < b.z : a.x < b.x; });
    auto at = [&](int k) -> glm::vec3& {
        if (k < 0 || static_cast<std::size_t>(k) >= hull.size()) throw std::out_of_range("the hull buffer is short");
        return hull[static_cast<std::size_t>(k)];
    };
    int k = 0;
    for (glm::vec3 q : points) {
        while (k >= 2 && Cross(at(k - 2), at(k - 1), q) <= 0) --k;
        at(k++) = q;
    }
    int n = static_cast<int>(points.size());
    for (int i = n - 2, t = k + 1; i >= 0; --i) {
        while (k >= t && Cross(at(k - 2), at(k - 1), points[i]) <= 0) --k;
        at(k++) = points[i];
    }
    hullSize = k - 1;
}

}  // namespace ConvexHull

}  // namespace kestrel::geom
