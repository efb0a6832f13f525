// A monster whose body breaks apart when it stops on the front row, and collapses when one of its skills plays.
#pragma once

#include <memory>
#include <vector>

#include "framework/core/range.h"
#include "game/effects/effect.h"
#include "game/effects/fracture_chunk.h"
#include "game/level/core/fracture.h"
#include "game/level/views/monster_view.h"
#include "platform/particles/particle_system.h"

namespace Harrowdel {

class CollapsingMonsterView : public MonsterView {
  public:
    plat::InjectOptional<IFractureCreator> FractureCreator;

    float shadowAlpha = 0.5f;
    plat::Ref<plat::SpriteRenderer> shadow;
    plat::Ref<FractureChunk> chunk;
    std::shared_ptr<plat::render::Material> chunkMaterial;
    int chunkCount = 8;
    plat::Ref<plat::Transform> chunkParent;
    bool offsetChunkParent = false;
    kestrel::util::Range chunkGroundX;
    kestrel::util::Range chunkGroundY;
    kestrel::util::Range chunkGroundRot;
    EffectHandle breakEffect;
    plat::Ref<plat::ParticleSystem> breakParticles;
    int minPiecesToFallOff = 1;
    int maxPiecesToFallOff = 2;
    plat::Ref<plat::GameObject> pivot;
    float crumbleDuration = 0.0f;
    float rotateTime = 0.5f;
    float fallTime = 1.0f;
    float fallScale = 1.0f;
    float fadeDelay = 0.5f;
    float fadeTime = 0.5f;

    void OnReachedGroundZero() override;
    void OnExecuteSkill(plat::Ref<IEffector> effector, plat::Ref<IEffect> effect) override;
    void Collapse(float effectDuration);

    const std::vector<plat::Ref<plat::GameObject>>& Chunks() const { return chunks_; }
    bool Collapsed() const { return collapsed_; }
    // Cuts the body into hidden chunks; runs once, when the view first wakes with its services.
    void SetUp();

  protected:
    void Start() override;

  private:
    void FallStep(float value);

    plat::Ref<plat::SpriteRenderer> spriteRenderer_;
    std::vector<plat::Ref<plat::GameObject>> chunks_;
    std::shared_ptr<plat::render::Material> matInstance_;
    bool setUp_ = false;
    bool collapsed_ = false;
    // The fall's own state.
    std::vector<plat::Ref<plat::GameObject>> falling_;
    std::vector<float> randoms_;
    glm::vec3 down_{0.0f, -1.0f, 0.0f};
    float fallDir_ = 1.0f;
    float fallStart_ = 0.0f;
    float fallDuration_ = 0.0f;
};

}  // namespace Harrowdel
