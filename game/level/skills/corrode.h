// Corrode: a corroding coat fades in over a monster, smears and fades out, with particles and a looping sound,
// while one-step hits strip its shield pips, one hit per pip the stage may strip and one more while anything is
// left to eat into. The hits are spread evenly over the visible life of the coat.
#pragma once

#include <memory>
#include <vector>

#include "framework/engine/audio_player.h"
#include "framework/engine/sound_clip.h"
#include "framework/io/resource_handle.h"
#include "framework/util/easing.h"
#include "game/level/skills/area_attack.h"
#include "platform/particles/particle_system.h"
#include "platform/render/material.h"

namespace Harrowdel {

class ICorrode : public virtual IAreaAttack {
  public:
    // A new, inactive instance of the particles.
    virtual plat::Ref<plat::ParticleSystem> Particles() = 0;
    virtual plat::AudioClipPtr Loop() const = 0;
    virtual float StartTime() const = 0;
    virtual float FadeIn() const = 0;
    virtual kestrel::util::EaseType FadeInEase() const = 0;
    virtual float FullyVisible() const = 0;
    virtual float DelayBeforeDamage() const = 0;
    virtual float FadeOut() const = 0;
    virtual kestrel::util::EaseType FadeOutEase() const = 0;
    virtual float Smear() const = 0;
    virtual float SmearStartTime() const = 0;
    virtual float SmearDuration() const = 0;
    virtual kestrel::util::EaseType SmearEase() const = 0;
    virtual std::shared_ptr<plat::render::Material> GetMaterialInstance() = 0;
    virtual void ReturnMaterialInstance(std::shared_ptr<plat::render::Material> instance) = 0;
};

class ICorrodeLevel {
  public:
    virtual ~ICorrodeLevel() = default;
    // The most shield pips the stage strips.
    virtual int ArmorDamage() const = 0;
};

struct CorrodeLevel : AreaAttackLevel, virtual ICorrodeLevel {
    int ArmorDamage() const override { return armorDamage; }
    int armorDamage = 0;
};
using CorrodeLevelWrapper = kestrel::util::RListWrapper<CorrodeLevel>;

class Corrode : public AreaAttackOf<CorrodeLevel>, public virtual ICorrode {
  public:
    static constexpr int kPooledMaterials = 36;

    std::string TextName() const override { return "Corrode"; }
    std::string GetSkillName(kestrel::ILangBase& lang) const override;
    std::string GetDescription(kestrel::ILangBase& lang, int level) const override;
    std::string GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const override;
    void LoadResources(kestrel::io::IResourceManager& resources) override;

    plat::Ref<plat::ParticleSystem> Particles() override;
    plat::AudioClipPtr Loop() const override { return loop ? loop->Clip() : nullptr; }
    float StartTime() const override { return startTime; }
    float FadeIn() const override { return fadeIn; }
    kestrel::util::EaseType FadeInEase() const override { return fadeInEase; }
    float FullyVisible() const override { return fullyVisible; }
    float DelayBeforeDamage() const override { return delayBeforeDamage; }
    float FadeOut() const override { return fadeOut; }
    kestrel::util::EaseType FadeOutEase() const override { return fadeOutEase; }
    float Smear() const override { return smear; }
    float SmearStartTime() const override { return smearStartTime; }
    float SmearDuration() const override { return smearDuration; }
    kestrel::util::EaseType SmearEase() const override { return smearEase; }
    std::shared_ptr<plat::render::Material> GetMaterialInstance() override;
    void ReturnMaterialInstance(std::shared_ptr<plat::render::Material> instance) override;

    // The coat's colour at full strength; the sprite shader shows "_Level" as a tint towards it.
    plat::Color coatColor{0.55f, 0.85f, 0.2f, 1.0f};
    kestrel::io::PrefabHandle<plat::ParticleSystem> particles;
    std::shared_ptr<kestrel::audio::SoundClip> loop;
    float startTime = 0.0f;
    float fadeIn = 0.0f;
    kestrel::util::EaseType fadeInEase{};
    float fullyVisible = 0.0f;
    float delayBeforeDamage = 0.0f;
    float fadeOut = 0.0f;
    kestrel::util::EaseType fadeOutEase{};
    float smear = 0.0f;
    float smearStartTime = 0.0f;
    float smearDuration = 0.0f;
    kestrel::util::EaseType smearEase{};
    // Copies of the coat material, shared by every firing; each firing gives back what it took.
    std::vector<std::shared_ptr<plat::render::Material>> matInstances;

  private:
    std::shared_ptr<plat::render::Material> NewMaterial() const;
};

class CorrodeExecutor : public AreaAttackExecutor<ICorrode> {
  public:
    // Optional: without a player the coat works silently.
    plat::Inject<kestrel::audio::IAudioPlayer> audioPlayer{plat::BindingName(), true};
    // The coat materials on the monster's body while the skill works.
    std::vector<std::shared_ptr<plat::render::Material>> mats;

    // The hits for a monster: one per pip the stage strips (no more than it has), and one more while it still has
    // health or more pips than the stage strips; a monster without pips takes one.
    static int Steps(int pips, int armorDamage, int health);

    void SetLevel(float value);
    void SetSmear(float value);
    static void StopParticleSystems(std::vector<plat::Ref<plat::ParticleSystem>>& systems);
    // The sprite's rectangle in its atlas as (x, y, width, height); the whole texture while none is known.
    static glm::vec4 GetSpriteCoords(const std::string& sprite);

  protected:
    void ExecuteSkill() override;

  private:
    plat::Routine CorrodeRoutine(plat::Ref<plat::Promise<>> promise, plat::Ref<IEffector> shoot, int steps,
                                 int damagePerStep);
};

}  // namespace Harrowdel
