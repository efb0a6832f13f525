/*
 * Builds the web in three steps that each feed the next. Construct lays out shared points and the
 * lines through them, Bake replaces the pointers by array positions, and Generate turns those
 * arrays into simulation points, constraints and mesh buffers. The three agree through a point's
 * index, its place in the web's point list, so the list must be reindexed whenever points are
 * inserted and before Bake reads it. Relax and Integrate then act on the generated points:
 * Integrate moves one point through time, and Relax shortens one overstretched pair.
 */
#include "game/level/views/web_geometry.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "framework/util/random.h"

namespace Harrowdel {

namespace {

constexpr float kTiny = 0.00001f;

// Below kTiny the division would blow up or give NaN, so coincident points get a zero direction
// instead.
glm::vec3 DirectionOrZero(glm::vec3 v) {
    float length = glm::length(v);
    return length > kTiny ? v / length : glm::vec3(0.0f);
}

}  // namespace

VerletConstraint::VerletConstraint(std::span<const VerletPoint> points, int a, int b, float stiffness, float thickness)
    : VerletConstraint(
          a, b, glm::distance(points[static_cast<std::size_t>(a)].current, points[static_cast<std::size_t>(b)].current),
          stiffness, thickness) {}

void VerletConstraint::Relax(std::span<VerletPoint> points, float globalStiffness) const {
    VerletPoint& first = points[static_cast<std::size_t>(a)];
    VerletPoint& second = points[static_cast<std::size_t>(b)];
    if (first.immobile && second.immobile) return;
    glm::vec3 d = second.current - first.current;
    float dist = glm::length(d);
    // Coincident points have no direction to pull in, and the division by dist below would fail.
    if (dist == 0.0f) return;
    // A slack pair has a stretch of 0 and stays where it is.
    float stretch = std::max(dist - length, 0.0f);
    float weight = first.immobile || second.immobile ? 1.0f : 0.5f;
    // Dividing by dist turns the stretch into a fraction of d. With rest length 1, distance 1.5,
    // two mobile points and both stiffnesses 1, f is 0.5 * 0.5 / 1.5 = 1/6, so each point moves
    // 0.25 and the distance becomes 1. The cap at 1 keeps a large stiffness from moving a point
    // farther than the present distance.
    float f = std::min(stiffness * weight * stretch / dist * globalStiffness, 1.0f);
    if (!first.immobile) first.current += d * f;
    if (!second.immobile) second.current -= d * f;
}

void Integrate(VerletPoint& point, glm::vec3 acceleration, float step, float ratio) {
    if (point.immobile) return;
    // Velocity is not stored: it is the move made in the previous step, scaled by ratio when the
    // step length changes. The new position must be worked out before previous is overwritten, or
    // that move is lost.
    glm::vec3 next = point.current + (point.current - point.previous) * ratio + acceleration * 0.5f * step * step;
    point.previous = point.current;
    point.current = next;
}

float PolygonPerimeterLength(std::span<const glm::vec3> points) {
    float total = 0.0f;
    // The modulo joins the last point to the first, which closes the polygon. An empty span gives
    // 0, as the loop body is not entered.
    for (std::size_t i = 0; i < points.size(); ++i) total += glm::distance(points[i], points[(i + 1) % points.size()]);
    return total;
}

// Walks the edges, using up the distance until it falls within one. On a square of half side 1,
// distance 3 uses up the first edge of 2 and leaves 1, halfway along the second edge, which is (1,
// 0, 0). A negative distance gives point 0, and an empty polygon throws.
glm::vec3 PolygonPerimeterPoint(std::span<const glm::vec3> points, float distance) {
    float remaining = distance;
    for (std::size_t i = 0; i < points.size(); ++i) {
        glm::vec3 from = points[i];
        glm::vec3 to = points[(i + 1) % points.size()];
        float edge = glm::distance(from, to);
        if (edge >= remaining) {
            float t = edge > 0.0f ? std::clamp(remaining / edge, 0.0f, 1.0f) : 0.0f;
            return from + (to - from) * t;
        }
        remaining -= edge;
    }
    throw std::out_of_range(fmt::format("distance {} lies beyond the perimeter", distance));
}

std::string LogicalWeb::Point::ToString() const {
    return fmt::format("{:.2f}, {:.2f}, {:.2f}", position.x, position.y, position.z);
}

void LogicalWeb::Add(const PointPtr& point) {
    point->index = static_cast<int>(points_.size());
    points_.push_back(point);
}

void LogicalWeb::Add(const LinePtr& line) {
    line->index = static_cast<int>(lines_.size());
    lines_.push_back(line);
}

// Inserting into the middle of the list shifts the points after it, so their stored places are
// rewritten here. Lines share the same point objects and see the new numbers at once.
void LogicalWeb::Reindex() {
    for (std::size_t i = 0; i < points_.size(); ++i) points_[i]->index = static_cast<int>(i);
}

void LogicalWeb::Subdivide(Line& line, int divisions) {
    // The copy keeps the original segments to walk while Insert lengthens the line itself.
    const std::vector<PointPtr> original = line.points;
    for (std::size_t k = 0; k + 1 < original.size(); ++k) {
        const glm::vec3 from = original[k]->position;
        const glm::vec3 to = original[k + 1]->position;
        // The segment's first point has every earlier segment's new points before it.
        const int first = static_cast<int>(k) * divisions;
        // With 4 divisions, segment 1 starts at place 4 and its new points go to places 5, 6 and
        // 7, which puts the segment's end at 8. One division adds nothing.
        for (int j = 1; j < divisions; ++j) {
            float t = std::clamp(static_cast<float>(j) / static_cast<float>(divisions), 0.0f, 1.0f);
            auto made = std::make_shared<Point>(from + (to - from) * t);
            line.Insert(first + j, made);
            // The same offset serves both lists, and the same object goes into both, so the index
            // set later through the web's list holds for the line too.
            points_.insert(points_.begin() + first + j, made);
        }
    }
    Reindex();
}

LogicalWeb LogicalWeb::Construct(float w, int anchorCount, int revolutions, kestrel::util::RandomSource& random) {
    LogicalWeb web;
    const std::vector<glm::vec3> square = {{-w, -w, 0.0f}, {w, -w, 0.0f}, {w, w, 0.0f}, {-w, w, 0.0f}};
    const float perimeter = PolygonPerimeterLength(square);

    std::vector<PointPtr> anchors;
    anchors.reserve(static_cast<std::size_t>(anchorCount));
    for (int i = 0; i < anchorCount; ++i) {
        // The fraction stays below 1, so the distance stays within the perimeter. Four anchors
        // land on the square's corners.
        glm::vec3 p =
            PolygonPerimeterPoint(square, perimeter * static_cast<float>(i) / static_cast<float>(anchorCount));
        glm::vec3 n = DirectionOrZero(p);
        float t = std::clamp(random.Value(), 0.0f, 1.0f);
        // A random value of 0 leaves the anchor on the square and 1 puts it on the circle of
        // radius w. Both ends lie in the same direction from the centre, so the spoke's angle does
        // not change.
        anchors.push_back(std::make_shared<Point>(p + (n * w - p) * t));
    }

    auto centre = std::make_shared<Point>(glm::vec3(0.0f));
    web.Add(centre);
    auto spiral = std::make_shared<Line>(std::vector<PointPtr>{centre});
    std::vector<LinePtr> spokes;
    for (int i = 0; i < anchorCount; ++i) spokes.push_back(std::make_shared<Line>(std::vector<PointPtr>{centre}));

    // One more than the highest k, so the outermost spiral point stays inside radius w, short of
    // the anchors.
    const float last = static_cast<float>(revolutions * anchorCount + 1);
    for (int r = 0; r < revolutions; ++r) {
        for (int j = 0; j < anchorCount; ++j) {
            const int k = r * anchorCount + j + 1;
            // The power below 1 packs the turns closer together towards the rim. With 8 anchors
            // and 3 revolutions, k = 1 gives about 0.08 of w and k = 24 about 0.97. As k grows
            // from spoke to spoke, the turns form a spiral and not closed rings.
            const float e = std::pow(static_cast<float>(k) / last, 0.8f);
            const glm::vec3 n = DirectionOrZero(anchors[static_cast<std::size_t>(j)]->position);
            auto point = std::make_shared<Point>(n * e * w);
            web.Add(point);
            spokes[static_cast<std::size_t>(j)]->Add(point);
            spiral->Add(point);
        }
    }

    // This must come before the anchors are added: so far the list holds just the centre and the
    // spiral's points in spiral order, which Subdivide relies on. The spokes keep their undivided
    // segments and share the original spiral points.
    web.Subdivide(*spiral, 4);
    web.Add(spiral);
    for (int i = 0; i < anchorCount; ++i) {
        spokes[static_cast<std::size_t>(i)]->Add(anchors[static_cast<std::size_t>(i)]);
        web.Add(spokes[static_cast<std::size_t>(i)]);
        web.Add(anchors[static_cast<std::size_t>(i)]);
    }
    web.Reindex();
    web.anchors_ = std::move(anchors);
    return web;
}

BakedWeb LogicalWeb::Bake() const {
    std::vector<glm::vec3> positions;
    positions.reserve(points_.size());
    for (const PointPtr& point : points_) positions.push_back(point->position);
    std::vector<std::vector<int>> lines;
    lines.reserve(lines_.size());
    for (const LinePtr& line : lines_) {
        std::vector<int> indices;
        indices.reserve(line->points.size());
        // A line's point must be in the web's list with a current index, since this number is what
        // later finds its position.
        for (const PointPtr& point : line->points) indices.push_back(point->index);
        lines.push_back(std::move(indices));
    }
    std::vector<glm::vec3> anchorPositions;
    std::vector<int> anchorIndices;
    for (const PointPtr& anchor : anchors_) {
        anchorPositions.push_back(anchor->position);
        anchorIndices.push_back(anchor->index);
    }
    return BakedWeb(std::move(positions), std::move(lines), std::move(anchorPositions), std::move(anchorIndices));
}

BakedWeb::BakedWeb(std::vector<glm::vec3> points, std::vector<std::vector<int>> lines,
                   std::vector<glm::vec3> anchorPositions, std::vector<int> anchorIndices)
    : points(std::move(points)),
      lines(std::move(lines)),
      anchorPositions(std::move(anchorPositions)),
      anchorIndices(std::move(anchorIndices)) {
    // The parameter of the same name has already been moved from, so the member is read through
    // this.
    for (const auto& line : this->lines) {
        lineLengths.push_back(static_cast<int>(line.size()));
        lineSegments += std::max(static_cast<int>(line.size()) - 1, 0);
    }
}

// Sizes the buffers in a first pass and fills them in a second, so both passes must skip the same
// short lines. A line of 3 points takes 6 vertices and 12 triangle indices.
GeneratedWeb BakedWeb::Generate() const {
    GeneratedWeb out;
    std::size_t vertexCount = 0;
    std::size_t indexCount = 0;
    for (int length : lineLengths) {
        if (length < 2) continue;
        vertexCount += 2 * static_cast<std::size_t>(length);
        indexCount += 6 * static_cast<std::size_t>(length - 1);
    }
    out.vertices.resize(vertexCount);
    out.lineDirections.resize(vertexCount);
    out.uvs.resize(vertexCount);
    out.triangles.resize(indexCount);
    std::vector<std::vector<int>> pointVertices(points.size());

    // u is the length covered so far and is not reset between lines; c is the next free vertex and
    // i the next free triangle index.
    float u = 0.0f;
    std::uint32_t c = 0;
    std::size_t i = 0;
    for (const auto& line : lines) {
        if (line.size() < 2) continue;
        for (std::size_t k = 1; k < line.size(); ++k) {
            const int p = line[k - 1];
            const glm::vec3 from = points[static_cast<std::size_t>(p)];
            const glm::vec3 to = points[static_cast<std::size_t>(line[k])];
            const float length = glm::distance(from, to);
            const glm::vec3 direction = DirectionOrZero(from - to);
            out.uvs[c] = {u, 0.0f};
            out.uvs[c + 1] = {u, 1.0f};
            out.lineDirections[c] = out.lineDirections[c + 1] = direction;
            out.vertices[c] = out.vertices[c + 1] = from;
            // Two triangles with the same winding span this pair, c and c + 1, and the next, c + 2
            // and c + 3. The next pair is written by the following pass, or by the closing block
            // after the last segment.
            out.triangles[i] = c;
            out.triangles[i + 1] = c + 3;
            out.triangles[i + 2] = c + 2;
            out.triangles[i + 3] = c;
            out.triangles[i + 4] = c + 1;
            out.triangles[i + 5] = c + 3;
            // A point shared by several lines gets a vertex pair from each. With 8 spokes, the
            // centre collects 9 pairs, one from the spiral and 8 from the spokes.
            pointVertices[static_cast<std::size_t>(p)].push_back(static_cast<int>(c));
            pointVertices[static_cast<std::size_t>(p)].push_back(static_cast<int>(c + 1));
            i += 6;
            u += length;
            c += 2;
        }
        const int last = line.back();
        out.uvs[c] = {u, 0.0f};
        out.uvs[c + 1] = {u, 1.0f};
        // The line's last point starts no segment, so its pair takes the direction of the pair
        // before it.
        out.lineDirections[c] = out.lineDirections[c - 2];
        out.lineDirections[c + 1] = out.lineDirections[c - 1];
        out.vertices[c] = out.vertices[c + 1] = points[static_cast<std::size_t>(last)];
        pointVertices[static_cast<std::size_t>(last)].push_back(static_cast<int>(c));
        pointVertices[static_cast<std::size_t>(last)].push_back(static_cast<int>(c + 1));
        c += 2;
    }

    out.points.reserve(points.size());
    for (std::size_t p = 0; p < points.size(); ++p) {
        // Anchors become immobile points, which hold the web in place.
        const bool anchor =
            std::find(anchorIndices.begin(), anchorIndices.end(), static_cast<int>(p)) != anchorIndices.end();
        // Points keep their order, so the indices in the lines also fit the simulation points.
        out.points.emplace_back(points[p], anchor, std::move(pointVertices[p]));
    }
    out.constraints.reserve(static_cast<std::size_t>(lineSegments));
    // The points must be complete by now, because each constraint measures its rest length from
    // them.
    for (const auto& line : lines)
        for (std::size_t k = 1; k < line.size(); ++k)
            out.constraints.emplace_back(std::span<const VerletPoint>(out.points), line[k - 1], line[k], 1.0f, 1.0f);
    out.anchors = anchorPositions;
    out.anchorIndices = anchorIndices;
    return out;
}

}  // namespace Harrowdel
