#include "game/level/views/collapsing_monster_view.h"

#include <algorithm>

#include "framework/util/random.h"
#include "platform/core/reflect.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/world/mesh_renderer.h"

namespace Harrowdel {

PLAT_REGISTER(CollapsingMonsterView, MonsterView, shadowAlpha, shadow, chunk, chunkCount, chunkParent,
              offsetChunkParent, chunkGroundX, chunkGroundY, chunkGroundRot, breakEffect, breakParticles,
              minPiecesToFallOff, maxPiecesToFallOff, pivot, crumbleDuration, rotateTime, fallTime, fallScale,
              fadeDelay, fadeTime);

namespace {

float Uniform(float min, float max) {
    return kestrel::util::GlobalRandom().Range(min, max);
}

}  // namespace

void CollapsingMonsterView::Start() {
    MonsterView::Start();
    SetUp();
}

void CollapsingMonsterView::SetUp() {
    if (setUp_) return;
    setUp_ = true;
    auto body = BodyParts();
    spriteRenderer_ = body ? body->GetComponent<plat::SpriteRenderer>() : nullptr;
    if (!spriteRenderer_) return;
    const plat::render::Sprite* sprite = spriteRenderer_->Sprite();
    plat::Transform& bodyTransform = spriteRenderer_->GameObject().Transform();
    plat::Transform* parent = chunkParent ? chunkParent.Get() : &GameObject().Transform();
    if (offsetChunkParent && parent->Parent()) {
        parent->SetLocalScale(glm::vec3(2.0f));
        parent->SetLocalPosition(-parent->Parent()->LocalPosition());
    }
    // The body is a flat sprite: its chunks are laid out over its width and height, measured in the chunk
    // parent's own units and centred on the picture, so that together they cover it.
    const glm::vec2 picture = sprite ? sprite->WorldSize() : glm::vec2(0.0f);
    const glm::vec3 bodyScale = bodyTransform.LossyScale();
    const glm::vec3 parentScale = parent->LossyScale();
    const glm::vec2 size =
        picture * glm::abs(glm::vec2(bodyScale)) / glm::max(glm::abs(glm::vec2(parentScale)), glm::vec2(0.00001f));
    const glm::vec3 centre = sprite ? parent->InverseTransformPoint(bodyTransform.TransformPoint(
                                          glm::vec3((glm::vec2(0.5f) - sprite->pivot) * picture, 0.0f)))
                                    : glm::vec3(0.0f);
    if (chunkMaterial) {
        matInstance_ = std::make_shared<plat::render::Material>(*chunkMaterial);
    } else if (spriteRenderer_->SharedMaterial()) {
        matInstance_ = std::make_shared<plat::render::Material>(*spriteRenderer_->SharedMaterial());
    } else {
        // A body drawn with the default sprite material: the pieces draw their part of its picture the same way.
        matInstance_ = plat::render::Material::Make(plat::render::ShaderKind::Sprite, "collapsing body");
    }
    // The chunks show the body's own picture through their shared copy of the material.
    if (matInstance_ && sprite) matInstance_->SetTexture("_MainTex", sprite->texture);
    if (chunk && FractureCreator.Get() && size.x > 0.0f && size.y > 0.0f) {
        FractureCreator.Get()->CreateObjects(size, chunkCount, chunk->GameObject(), *parent, nullptr, matInstance_,
                                             false, false, chunks_);
        // The pieces are cut over the whole picture; the body's picture is one part of its atlas.
        for (const auto& piece : chunks_) {
            if (!piece) continue;
            piece->Transform().SetLocalPosition(piece->Transform().LocalPosition() +
                                                glm::vec3(centre.x, centre.y, 0.0f));
            if (plat::Ref<FractureChunk> cut = piece->GetComponent<FractureChunk>(); cut && cut->mesh)
                for (plat::render::Vertex& vertex : cut->mesh->vertices)
                    vertex.uv = {sprite->uv.x + vertex.uv.x * sprite->uv.width,
                                 sprite->uv.y + vertex.uv.y * sprite->uv.height};
        }
    }
    if (shadow) {
        if (sprite) shadow->SetSprite(*sprite);
        shadow->color = {0.0f, 0.0f, 0.0f, shadowAlpha};
    }
}

void CollapsingMonsterView::OnReachedGroundZero() {
    SetUp();
    if (!spriteRenderer_) return;
    int layer = spriteRenderer_->GameObject().Layer();
    std::string sortingLayer = spriteRenderer_->sortingLayerName;
    int order = spriteRenderer_->sortingOrder;
    spriteRenderer_->SetEnabled(false);

    int n = kestrel::util::GlobalRandom().Range(minPiecesToFallOff, maxPiecesToFallOff + 1);
    std::vector<int> dropping;
    if (n >= 1) {
        for (int i = 0; i < int(chunks_.size()); ++i) dropping.push_back(i);
        while (int(dropping.size()) > n)
            dropping.erase(dropping.begin() + kestrel::util::GlobalRandom().Range(0, int(dropping.size())));
    }
    auto chunks = chunks_;
    for (int i = 0; i < int(chunks.size()); ++i) {
        auto piece = chunks[std::size_t(i)];
        if (!piece) continue;
        piece->SetLayer(layer, false);
        piece->SetActive(true);
        auto renderer = piece->GetComponent<plat::MeshRenderer>();
        if (renderer) renderer->sortingLayerName = sortingLayer;
        auto& transform = piece->Transform();
        if (std::find(dropping.begin(), dropping.end(), i) != dropping.end()) {
            if (renderer) renderer->sortingOrder = order + 1;
            // It drops from its height on the board to the ground line, taking longer the higher it starts.
            glm::vec3 world = transform.Position();
            float time = std::max(2.0f * world.y, 0.01f);
            plat::Tween move = plat::tween::MoveLocal(plat::Tweens(), transform, {world.x, 0.0f, world.z}, time);
            float angle = transform.LocalEulerAngles().z + Uniform(-10.0f, 10.0f);
            // Only the fall itself is stopped: a flash that a blow started on the stone meanwhile ends with the
            // stone, as a tween of a destroyed object does, so the hurt reaction it belongs to still finishes. A
            // body of four cells stands high, and its stones are still falling when the next blow lands.
            plat::tween::RotateZ(plat::Tweens(), transform, angle, time)
                .OnComplete(this, [this, piece, move]() mutable {
                    if (!piece) return;
                    move.Cancel();
                    std::erase(chunks_, piece);
                    piece->Destroy();
                });
        } else {
            if (renderer) renderer->sortingOrder = order;
            glm::vec3 local = transform.LocalPosition();
            local.z = Uniform(0.0f, 1.0f) * -0.01f;
            transform.SetLocalPosition(local);
            float t = Uniform(0.0f, 0.6f);
            glm::vec3 to = local + glm::vec3(chunkGroundX.RandomValue(), chunkGroundY.RandomValue(), 0.0f);
            plat::tween::MoveLocal(plat::Tweens(), transform, to, t).SetEase(plat::Ease::InExpo);
            plat::tween::RotateZ(plat::Tweens(), transform,
                                 transform.LocalEulerAngles().z + chunkGroundRot.RandomValue(), t)
                .SetEase(plat::Ease::InExpo);
        }
    }
    if (shadow) {
        shadow->GameObject().SetActive(true);
        shadow->sortingOrder = order - 1;
    }
    if (breakEffect) breakEffect->Play(plat::Ref<plat::GameObject>(&GameObject()));
    if (breakParticles) breakParticles->Play();
}

void CollapsingMonsterView::OnExecuteSkill(plat::Ref<IEffector>, plat::Ref<IEffect> effect) {
    if (crumbleDuration > 0.0f && effect) Collapse(effect->Duration());
}

void CollapsingMonsterView::Collapse(float effectDuration) {
    // The clean-up destroys the pivot and the chunk material: a second skill finds the monster collapsed already.
    if (collapsed_ || !pivot) return;
    collapsed_ = true;
    if (shadow) shadow->GameObject().SetActive(false);
    down_ = GameObject().Transform().TransformVector({0.0f, -1.0f, 0.0f});
    fallDir_ = Location().x >= 2 ? 1.0f : -1.0f;
    float remaining = effectDuration - crumbleDuration;
    auto& pivotTransform = pivot->Transform();
    plat::tween::RotateAround(plat::Tweens(), pivotTransform, {0.0f, 0.0f, 1.0f}, fallDir_ * 90.0f,
                              remaining * rotateTime)
        .SetEase(plat::Ease::InCubic);
    // The chunks standing when the collapse begins fall, each with its own random share.
    falling_ = chunks_;
    randoms_.clear();
    for (std::size_t i = 0; i < falling_.size(); ++i) randoms_.push_back(Uniform(0.0f, 1.0f));
    fallStart_ = plat::Engine::Current().Time().RealtimeSinceStartup();
    fallDuration_ = remaining * fallTime;
    plat::tween::Value(plat::Tweens(), pivot.Get(), 0.0f, 1.0f, fallDuration_, [this](float v) {
        FallStep(v);
    }).SetEase(plat::Ease::InCubic);
    auto material = matInstance_;
    auto pivotObject = pivot;
    plat::tween::Value(plat::Tweens(), pivot.Get(), 1.0f, 0.0f, remaining * fadeTime,
                       [material](float alpha) {
                           if (material) material->SetFloat("_Alpha", alpha);
                       })
        .SetEase(plat::Ease::OutExpo)
        .SetDelay(remaining * fadeDelay)
        .OnComplete(this, [this, pivotObject] {
            falling_.clear();
            if (pivotObject) plat::Tweens().Cancel(pivotObject.Get());
            matInstance_.reset();
            if (pivotObject) pivotObject->Destroy();
        });
}

void CollapsingMonsterView::FallStep(float v) {
    float p = fallDuration_ > 0.0f
                  ? std::clamp((plat::Engine::Current().Time().RealtimeSinceStartup() - fallStart_) / fallDuration_,
                               0.0f, 1.0f)
                  : 1.0f;
    float pz = pivot ? pivot->Transform().Position().z : 0.0f;
    float dt = plat::Engine::Current().Time().DeltaTime();
    for (int i = int(falling_.size()) - 1; i >= 0; --i) {
        auto& piece = falling_[std::size_t(i)];
        if (!piece || std::size_t(i) >= randoms_.size()) continue;
        float r = randoms_[std::size_t(i)];
        auto& transform = piece->Transform();
        glm::vec3 world = transform.Position();
        float depth = std::max(0.0f, world.z - pz);
        world += down_ * (2.0f * dt * v * (r + 1.0f));
        world.x += -fallDir_ * (r + 0.5f) * 10.0f * dt * v * depth;
        transform.SetPosition(world);
        float c = std::clamp(depth * 0.5f, 0.0f, 1.0f);
        glm::vec3 euler = transform.LocalEulerAngles();
        euler.z += r * fallDir_ * dt * (15.0f - 25.0f * c);
        transform.SetLocalEulerAngles(euler);
        transform.SetLocalScale(glm::vec3(1.0f + p * r * (fallScale - 1.0f)));
    }
}

}  // namespace Harrowdel
