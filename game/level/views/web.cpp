/*
 * Builds a web's points, constraints and mesh, moves the points each frame and finally fades the
 * web out. Update runs the simulation; LateUpdate then copies the points into the mesh and puts
 * the anchors back in place. Disappear starts a tween that thins the ribbons, loosens the
 * constraints and emits motes until Update destroys the object. Point positions are in the
 * object's local space throughout.
 */
#include "game/level/views/web.h"

#include <algorithm>

#include "framework/util/random.h"
#include "platform/core/reflect.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/world/mesh_renderer.h"

namespace Harrowdel {

PLAT_REGISTER(Web, plat::Component, gravity, substeps, revolutions, squareWidth, lineThickness);

void Web::OnEnable() {
    Spin();
}

// Replaces all geometry at once, because points, constraints and anchor indices refer to each
// other by position.
void Web::Spin() {
    web_ = LogicalWeb::Construct(squareWidth, kAnchorCount, revolutions, kestrel::util::GlobalRandom());
    GeneratedWeb generated = web_.Bake().Generate();
    points_ = std::move(generated.points);
    constraints_ = std::move(generated.constraints);
    anchors_ = std::move(generated.anchors);
    anchorIndices_ = std::move(generated.anchorIndices);
    vertices_ = std::move(generated.vertices);

    mesh_ = std::make_shared<plat::render::Mesh>();
    mesh_->vertices.resize(vertices_.size());
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        plat::render::Vertex& vertex = mesh_->vertices[i];
        vertex.position = vertices_[i];
        // The normal slot carries the direction of the line, not a surface normal, for the ribbon
        // material.
        vertex.normal = generated.lineDirections[i];
        vertex.uv = generated.uvs[i];
    }
    mesh_->subMeshes = {std::move(generated.triangles)};
    // The filter shares this mesh, so the positions written in LateUpdate reach it without another
    // assignment.
    if (plat::Ref<plat::MeshFilter> filter = GameObject().GetComponent<plat::MeshFilter>()) filter->sharedMesh = mesh_;

    // Every fresh web draws whole: a dissolve before it thinned its renderer's own copy of the material.
    if (plat::Ref<plat::MeshRenderer> renderer = GameObject().GetComponent<plat::MeshRenderer>()) {
        auto silk = plat::render::Material::Make(plat::render::ShaderKind::Ribbon, "web silk");
        silk->SetFloat("_LineThickness", lineThickness);
        renderer->SetSharedMaterial(std::move(silk));
    }
}

void Web::Update() {
    // A dissolved web would hang on invisible and simulated for the rest of the level: it goes with its last mote.
    if (dissolved_ && (!particles_ || !particles_->IsAlive())) {
        GameObject().Destroy();
        return;
    }
    // One fixed step a frame, whatever the frame's own length.
    Simulate(plat::Engine::Exists() ? plat::Engine::Current().Time().FixedDeltaTime() : 0.02f);
}

void Web::Simulate(float dt) {
    // Also guards the division below against zero substeps.
    if (substeps < 1) return;
    // Gravity is given in world space but the points are local, so a turned web still sags
    // downwards in the world.
    const glm::vec3 g = Transform().InverseTransformDirection(gravity);
    // A step of 0.02 with 4 substeps gives h = 0.005, and the constraints are relaxed 16 times a
    // frame.
    const float h = dt / static_cast<float>(substeps);
    // Relates this substep to that of the previous call: 1 while the step stays the same, but
    // 0.005 on the very first call, as previousDT_ starts at 1.
    const float ratio = h / previousDT_;
    for (int step = 0; step < substeps; ++step) {
        for (int pass = 0; pass < 4; ++pass)
            for (const VerletConstraint& constraint : constraints_)
                constraint.Relax(points_, globalConstraintStiffness_);
        for (VerletPoint& point : points_) Integrate(point, g, h, ratio);
    }
    previousDT_ = h;
}

void Web::LateUpdate() {
    // A point may own several mesh vertices, and all of them follow it.
    for (const VerletPoint& point : points_)
        for (int vertex : point.vertices) vertices_[static_cast<std::size_t>(vertex)] = point.current;
    if (mesh_)
        for (std::size_t i = 0; i < vertices_.size() && i < mesh_->vertices.size(); ++i)
            mesh_->vertices[i].position = vertices_[i];
    // The mesh of this frame already holds the old places; the anchors show where they moved from the next frame on.
    for (std::size_t j = 0; j < anchors_.size(); ++j)
        points_[static_cast<std::size_t>(anchorIndices_[j])].current = anchors_[j] * anchorScale_;
}

// Current and previous are set together, so the collapse leaves no speed behind in the Verlet
// points. The zero scale holds the anchors at the centre until SetAnchorScale raises it.
void Web::Zero() {
    anchorScale_ = 0.0f;
    for (VerletPoint& point : points_) point.current = point.previous = glm::vec3(0.0f);
}

void Web::Disappear() {
    particles_ = GameObject().GetComponentInChildren<plat::ParticleSystem>(false);
    plat::Ref<plat::MeshRenderer> renderer = GameObject().GetComponent<plat::MeshRenderer>();
    // The fade starts from the thickness now drawn, not from the lineThickness field.
    startThickness_ = renderer ? renderer->Material()->GetFloat("_LineThickness") : 0.0f;
    if (particles_) particles_->Play();
    emitted_ = 0;
    dissolved_ = false;
    // Runs f from 0 to 1. Completion only sets the flag; Update destroys the object once the
    // particles are gone too.
    plat::tween::Value(plat::Tweens(), this, 0.0f, 1.0f, kDisappearSeconds, [this](float f) {
        Dissolve(f);
    }).OnComplete(this, [this] { dissolved_ = true; });
}

void Web::Dissolve(float f) {
    if (plat::Ref<plat::MeshRenderer> renderer = GameObject().GetComponent<plat::MeshRenderer>())
        renderer->Material()->SetFloat("_LineThickness", (1.0f - f * f) * startThickness_);
    // Emission starts fast and slows down: f = 0.5 asks for 750 motes in all, with the ribbons at
    // 75 percent of their thickness, and f = 1 asks for 1000.
    const float target = (2.0f * f - f * f) * static_cast<float>(kDisappearParticles);
    kestrel::util::RandomSource& random = kestrel::util::GlobalRandom();
    // Emits only what is missing since the last call. The empty test keeps the random pick from
    // indexing an empty list.
    while (static_cast<float>(emitted_) < target && !constraints_.empty()) {
        const VerletConstraint& constraint =
            constraints_[static_cast<std::size_t>(random.Range(0, static_cast<int>(constraints_.size())))];
        const float t = std::clamp(random.Value(), 0.0f, 1.0f);
        const glm::vec3 a = points_[static_cast<std::size_t>(constraint.a)].current;
        const glm::vec3 b = points_[static_cast<std::size_t>(constraint.b)].current;
        // The points are the web's own; the particle system takes them where they show.
        if (particles_) particles_->EmitAt(Transform().TransformPoint(a + (b - a) * t), glm::vec3(0.0f), 1);
        ++emitted_;
    }
    // Simulate passes this to each constraint, so the web loses its hold as it thins, down to 0 at
    // the end.
    globalConstraintStiffness_ = 1.0f - f * f;
}

}  // namespace Harrowdel
