// One die as shown and played, in the level and on every map screen. The same component is the die's template in
// the catalogue (element, start evolution, tables, skill, colours, pictures) and each instance made from it (level,
// evolution, face shown, state, charge, curse). The level's dice services drive its state; the view stores it,
// remembers the resting rotation when a roll ends and tells listeners.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "framework/engine/component.h"
#include "framework/engine/highlightable.h"
#include "framework/io/resource_handle.h"
#include "game/data/dialog_color.h"
#include "game/data/dice_progression.h"
#include "game/data/level_meta.h"
#include "game/dice/dice_properties.h"
#include "game/dice/dice_result.h"
#include "game/dice/dice_state.h"
#include "game/dice/face_settings.h"
#include "game/dice/player_skill.h"
#include "platform/core/callback.h"
#include "platform/core/promise.h"
#include "platform/particles/particle_system.h"
#include "platform/ui/ui_text.h"
#include "platform/world/mesh_renderer.h"
#include "platform/world/sprite_renderer.h"

namespace Harrowdel {

class IDamageContext;
class DiceInfoLayer;

// One face of a die: the variant it shows on its sprite renderer, and its highlight marker.
class IFaceView : public virtual kestrel::engine::IComponent {
  public:
    virtual FaceType Type() const = 0;
    virtual const IFaceVariant* Face() const = 0;
    virtual void SetFace(const IFaceVariant* face) = 0;
    virtual bool Highlight() const = 0;
    // Plays the variant's (un)highlight effect on the marker and switches it when the effect completes.
    virtual void SetHighlight(bool on) = 0;
    // A copy of the face's object.
    virtual plat::Ref<IFaceView> Copy() = 0;
    virtual std::string Sprite() const = 0;
    virtual void SetSprite(const std::string& sprite) = 0;
    // The child named "Highlighter", or empty.
    virtual plat::Ref<plat::GameObject> Highlighter() = 0;
};

class FaceView : public kestrel::engine::EngineComponent, public IFaceView {
  public:
    static constexpr const char* HighlighterName = "Highlighter";

    FaceType Type() const override;
    const IFaceVariant* Face() const override { return face; }
    void SetFace(const IFaceVariant* variant) override;
    bool Highlight() const override;
    void SetHighlight(bool on) override;
    plat::Ref<IFaceView> Copy() override;
    std::string Sprite() const override;
    void SetSprite(const std::string& sprite) override;
    plat::Ref<plat::GameObject> Highlighter() override;

  private:
    plat::Ref<plat::SpriteRenderer> Renderer();

    const IFaceVariant* face = nullptr;
    // The picture shown; a die's mesh draws it, a flat face view shows it on its own sprite renderer.
    std::string sprite;
};

// Marks the lock shown on a locked die.
class DiceLock : public kestrel::engine::EngineComponent {};

// The curse shown on a cursed die: its appear and disappear effects, and how long the lift waits for the latter.
class CurseDiceObject : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<Effect> AppearEffect() const { return plat::Ref<Effect>(appearEffect.Get()); }
    plat::Ref<Effect> DisappearEffect() const { return plat::Ref<Effect>(disappearEffect.Get()); }
    float DisappearDelayMultiplier() const { return disappearDelayMultiplier; }

    EffectHandle appearEffect;
    EffectHandle disappearEffect;
    float disappearDelayMultiplier = 1.0f;
};

class IDiceView : public virtual IHighlightable {
  public:
    using StateChange = plat::Event<plat::Ref<IDiceView>, DiceState, DiceState>;
    using AttacksChangeEvent = plat::Event<plat::Ref<IDiceView>, int>;

    virtual bool SkillEnabled() const = 0;
    virtual void SetSkillEnabled(bool enabled) = 0;
    // The child named "Shadow", or empty.
    virtual plat::Ref<plat::GameObject> Shadow() = 0;
    virtual plat::Ref<DiceLock> Lock() const = 0;
    virtual plat::Ref<IDiceResult> Result() const = 0;
    // The new result remembers the one it replaces, to be reverted to.
    virtual void SetResult(plat::Ref<IDiceResult> result) = 0;
    virtual DiceState State() const = 0;
    // Raises DiceStateChange unless the state is the current one; leaving Rolling stores the resting angle first.
    virtual void SetState(DiceState state) = 0;
    // The face shown, or empty while the result is no face number.
    virtual plat::Ref<IFaceView> ResultFace() = 0;
    virtual plat::Ref<IDiceProperties> Properties() const = 0;
    virtual plat::Ref<IDiceArrow> Arrow() const = 0;
    virtual float ArrowOffset() const = 0;
    virtual glm::vec3 OriginalPosition() const = 0;
    virtual void SetOriginalPosition(glm::vec3 position) = 0;
    virtual glm::vec3 OriginalWorldPosition() = 0;
    // The six face views, faces 1 to 6, collected once.
    virtual const std::vector<plat::Ref<IFaceView>>& Faces() = 0;
    virtual plat::Ref<IFaceView> Face(int number) = 0;
    virtual bool Consumed() const = 0;
    virtual void SetConsumed(bool consumed) = 0;
    virtual bool Is(DiceState state) const = 0;
    virtual bool Is(const std::vector<DiceState>& states) const = 0;
    // The die shows a face of one of these types.
    virtual bool Is(const std::vector<FaceType>& faceTypes) = 0;
    virtual bool Unique() const = 0;
    virtual const std::vector<FaceType>& PredefinedFaces() const = 0;
    virtual plat::Ref<IPlayerSkill> Skill() const = 0;
    virtual plat::Ref<DiceInfoLayer> InfoLayer() const = 0;
    virtual plat::Ref<DiceInfoLayer> InstantiateInfoLayer(plat::Transform* parent) = 0;
    virtual int Level() const = 0;
    virtual void SetLevel(int level) = 0;
    // Never below the start evolution.
    virtual int Evolution() const = 0;
    virtual void SetEvolution(int evolution) = 0;
    virtual const DiceProgression& Progression() const = 0;
    // The skill's record of the die's evolution; callers ask it of dice with a skill.
    virtual const IPlayerSkillLevel* SkillLevel() const = 0;
    virtual plat::Ref<plat::LineRenderer> ArrowRenderer() = 0;
    // Turns the die to its result over the examine duration; resolved when it has.
    virtual plat::Ref<plat::Promise<>> RotateToResult() = 0;
    virtual plat::Color Color() const = 0;
    virtual plat::Ref<plat::ParticleSystem> GlowParticles() const = 0;
    virtual plat::Ref<plat::ParticleSystem> ChargedParticles() const = 0;
    // Only the first particles given are kept.
    virtual void SetChargedParticles(plat::Ref<plat::ParticleSystem> particles) = 0;
    virtual bool Charged() const = 0;
    virtual bool Replacement() const = 0;
    virtual void SetReplacement(bool replacement) = 0;
    virtual StateChange& DiceStateChange() = 0;
    virtual AttacksChangeEvent& AttacksChange() = 0;
    virtual const DiceInfoDialogColor& DialogColor() const = 0;
    virtual const kestrel::io::PrefabHandle<>& Portrait() const = 0;
    virtual const kestrel::io::PrefabHandle<>& OfferBannerHandle() const = 0;
    // The number of the first face of the type, or -1.
    virtual int GetFace(FaceType type) = 0;
    virtual bool HasFace(FaceType type) = 0;
    virtual int Attacks() const = 0;
    virtual void SetAttacks(int attacks) = 0;
    virtual int FullCharge() const = 0;
    virtual void RevertResult() = 0;
    virtual std::vector<FaceType> FaceTypes() const = 0;
    virtual glm::vec3 RestingAngle() const = 0;
    virtual void SetRestingAngle(glm::vec3 angle) = 0;
    virtual plat::Ref<IFaceView> DoubleSword() const = 0;
    virtual void SetDoubleSword(plat::Ref<IFaceView> face) = 0;
    virtual void LoadRequiredHandles(kestrel::io::IResourceManager& resources) = 0;
    virtual void Load(kestrel::io::IResourceManager& resources, bool loadSkillResources, bool loadInfoLayer,
                      bool loadProperties, bool thumbnail) = 0;
    virtual void SetLoadedResourcesFromPrototype(const IDiceView& prototype) = 0;
    virtual void Unload(kestrel::io::IResourceManager& resources) = 0;
    virtual ElementType Element() const = 0;
    virtual const std::string& GachaBadge() const = 0;
    virtual const kestrel::io::PrefabHandle<>& GachaTeaser() const = 0;
    // Sets the state with a fresh pending promise, which whoever completes the transition resolves.
    virtual plat::Ref<plat::Promise<>> SetStateAsync(DiceState state) = 0;
    virtual plat::Ref<plat::Promise<>> StatePromise() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual std::shared_ptr<plat::render::Material> Material() = 0;
    virtual void SetMaterial(std::shared_ptr<plat::render::Material> material) = 0;
    virtual std::shared_ptr<plat::render::Material> SharedMaterial() = 0;
    virtual void SetSharedMaterial(std::shared_ptr<plat::render::Material> material) = 0;
    virtual plat::render::ShaderKind DefaultShader() = 0;
    virtual int StartEvolution() const = 0;
    virtual void SetStartEvolution(int evolution) = 0;
    virtual int GetShardCostToNextEvo(bool unlocked) const = 0;
    virtual int GetShardCostToNextEvo(bool unlocked, int evolution) const = 0;
    virtual int GetShardCostToNextEvoFrom(int evolution) const = 0;
    virtual int GetShardCostToNextLevel(int level) const = 0;
    virtual const std::string& Thumbnail() const = 0;
    // The die's damage contexts for its skill and its swords; the level makes them on first use.
    virtual plat::Ref<IDamageContext> SkillContext() const = 0;
    virtual void SetSkillContext(plat::Ref<IDamageContext> context) = 0;
    virtual plat::Ref<IDamageContext> SwordContext() const = 0;
    virtual void SetSwordContext(plat::Ref<IDamageContext> context) = 0;
    virtual const kestrel::io::ResourceHandle<LevelMeta>& TestLevel() const = 0;
    // Plays the curse's appear (or disappear) effect, making the curse object on first use.
    virtual void CurseEffect(bool activate) = 0;
    virtual bool Cursed() const = 0;
    virtual void SetCursed(bool cursed) = 0;
    virtual float GetCurseDisappearDelay() const = 0;
};

class DiceView : public kestrel::engine::EngineComponent, public virtual IDiceView {
  public:
    // Designer data of the template.
    DicePropertiesHandle propertiesHandle;
    DiceArrowHandle arrowHandle;
    float arrowOffset = 0.0f;
    plat::Ref<DiceLock> diceLock;
    int startEvolution = 0;
    bool unique = false;
    std::vector<FaceType> predefinedFaces = std::vector<FaceType>(6, FaceType::Sword);
    PlayerSkillHandle skillHandle;
    DiceProgression progression;
    plat::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    kestrel::io::PrefabHandle<> glowParticles;
    DiceInfoDialogColor dialogColor;
    kestrel::io::PrefabHandle<> portrait;
    kestrel::io::PrefabHandle<> infoLayerHandle;
    kestrel::io::PrefabHandle<> offerBannerHandle;
    std::string thumbnail;
    ElementType element = ElementType::NoElement;
    std::string gachaBadge;
    kestrel::io::PrefabHandle<> gachaTeaser;
    kestrel::io::ResourceHandle<LevelMeta> testLevel;

    bool SkillEnabled() const override { return skillEnabled; }
    void SetSkillEnabled(bool enabled) override { skillEnabled = enabled; }
    plat::Ref<plat::GameObject> Shadow() override;
    plat::Ref<DiceLock> Lock() const override { return diceLock; }
    plat::Ref<IDiceResult> Result() const override { return result; }
    void SetResult(plat::Ref<IDiceResult> value) override;
    DiceState State() const override { return state; }
    void SetState(DiceState value) override;
    plat::Ref<IFaceView> ResultFace() override;
    plat::Ref<IDiceProperties> Properties() const override { return properties; }
    void SetProperties(plat::Ref<IDiceProperties> value) { properties = std::move(value); }
    plat::Ref<IDiceArrow> Arrow() const override { return arrow; }
    void SetArrow(plat::Ref<IDiceArrow> value) { arrow = std::move(value); }
    float ArrowOffset() const override { return arrowOffset; }
    glm::vec3 OriginalPosition() const override { return originalPosition; }
    void SetOriginalPosition(glm::vec3 position) override { originalPosition = position; }
    glm::vec3 OriginalWorldPosition() override;
    const std::vector<plat::Ref<IFaceView>>& Faces() override;
    plat::Ref<IFaceView> Face(int number) override;
    bool Consumed() const override { return consumed; }
    void SetConsumed(bool value) override { consumed = value; }
    bool Is(DiceState value) const override { return state == value; }
    bool Is(const std::vector<DiceState>& states) const override;
    bool Is(const std::vector<FaceType>& faceTypes) override;
    bool Unique() const override { return unique; }
    const std::vector<FaceType>& PredefinedFaces() const override { return predefinedFaces; }
    plat::Ref<IPlayerSkill> Skill() const override { return skill; }
    void SetSkill(plat::Ref<IPlayerSkill> value) { skill = std::move(value); }
    plat::Ref<DiceInfoLayer> InfoLayer() const override { return infoLayer; }
    void SetInfoLayer(plat::Ref<DiceInfoLayer> value) { infoLayer = std::move(value); }
    plat::Ref<DiceInfoLayer> InstantiateInfoLayer(plat::Transform* parent) override;
    int Level() const override { return level; }
    void SetLevel(int value) override { level = value; }
    int Evolution() const override { return std::max(evolution, startEvolution); }
    void SetEvolution(int value) override { evolution = std::max(value, startEvolution); }
    const DiceProgression& Progression() const override { return progression; }
    const IPlayerSkillLevel* SkillLevel() const override;
    plat::Ref<plat::LineRenderer> ArrowRenderer() override;
    plat::Ref<plat::Promise<>> RotateToResult() override;
    plat::Color Color() const override { return color; }
    plat::Ref<plat::ParticleSystem> GlowParticles() const override;
    plat::Ref<plat::ParticleSystem> ChargedParticles() const override { return chargeParticles; }
    void SetChargedParticles(plat::Ref<plat::ParticleSystem> particles) override;
    bool Charged() const override;
    bool Replacement() const override { return replacement; }
    void SetReplacement(bool value) override { replacement = value; }
    StateChange& DiceStateChange() override { return diceStateChange; }
    AttacksChangeEvent& AttacksChange() override { return attacksChange; }
    const DiceInfoDialogColor& DialogColor() const override { return dialogColor; }
    const kestrel::io::PrefabHandle<>& Portrait() const override { return portrait; }
    const kestrel::io::PrefabHandle<>& OfferBannerHandle() const override { return offerBannerHandle; }
    int GetFace(FaceType type) override;
    bool HasFace(FaceType type) override;
    int Attacks() const override { return attacks; }
    void SetAttacks(int value) override;
    int FullCharge() const override;
    void RevertResult() override;
    std::vector<FaceType> FaceTypes() const override { return predefinedFaces; }
    glm::vec3 RestingAngle() const override { return restingAngle; }
    void SetRestingAngle(glm::vec3 angle) override { restingAngle = angle; }
    plat::Ref<IFaceView> DoubleSword() const override { return doubleSword; }
    void SetDoubleSword(plat::Ref<IFaceView> face) override;
    void LoadRequiredHandles(kestrel::io::IResourceManager& resources) override;
    void Load(kestrel::io::IResourceManager& resources, bool loadSkillResources, bool loadInfoLayer,
              bool loadProperties, bool loadThumbnail) override;
    void SetLoadedResourcesFromPrototype(const IDiceView& prototype) override;
    void Unload(kestrel::io::IResourceManager& resources) override;
    ElementType Element() const override { return element; }
    const std::string& GachaBadge() const override { return gachaBadge; }
    const kestrel::io::PrefabHandle<>& GachaTeaser() const override { return gachaTeaser; }
    plat::Ref<plat::Promise<>> SetStateAsync(DiceState value) override;
    plat::Ref<plat::Promise<>> StatePromise() const override { return statePromise; }
    void SetVisible(bool visible) override;
    std::shared_ptr<plat::render::Material> Material() override;
    void SetMaterial(std::shared_ptr<plat::render::Material> material) override;
    std::shared_ptr<plat::render::Material> SharedMaterial() override;
    void SetSharedMaterial(std::shared_ptr<plat::render::Material> material) override;
    plat::render::ShaderKind DefaultShader() override;
    int StartEvolution() const override { return startEvolution; }
    void SetStartEvolution(int value) override { startEvolution = value; }
    int GetShardCostToNextEvo(bool unlocked) const override;
    int GetShardCostToNextEvo(bool unlocked, int evolution) const override;
    int GetShardCostToNextEvoFrom(int evolution) const override;
    int GetShardCostToNextLevel(int level) const override;
    const std::string& Thumbnail() const override { return thumbnailSprite; }
    void SetThumbnail(const std::string& sprite) { thumbnailSprite = sprite; }
    plat::Ref<IDamageContext> SkillContext() const override { return skillContext; }
    void SetSkillContext(plat::Ref<IDamageContext> context) override { skillContext = std::move(context); }
    plat::Ref<IDamageContext> SwordContext() const override { return swordContext; }
    void SetSwordContext(plat::Ref<IDamageContext> context) override { swordContext = std::move(context); }
    const kestrel::io::ResourceHandle<LevelMeta>& TestLevel() const override { return testLevel; }
    void CurseEffect(bool activate) override;
    bool Cursed() const override { return cursed; }
    void SetCursed(bool value) override { cursed = value; }
    float GetCurseDisappearDelay() const override;
    void GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) override;

    // Parents the die to its place, resets its pose there, moves it under `parent` keeping the world pose, and takes
    // the local position as its home.
    void SetInPlace(plat::Transform& place, plat::Transform* parent);

  protected:
    void Start() override;

  private:
    plat::Ref<plat::MeshRenderer> CachedRenderer();

    plat::Ref<IPlayerSkill> skill;
    plat::Ref<IDiceProperties> properties;
    plat::Ref<IDiceArrow> arrow;
    std::string thumbnailSprite;
    plat::Ref<DiceInfoLayer> infoLayer;
    int level = 1;
    int evolution = 0;
    DiceState state = DiceState::Resting;
    plat::Ref<plat::Promise<>> statePromise;
    plat::Ref<IDiceResult> result;
    std::vector<plat::Ref<IFaceView>> faces;
    bool facesCollected = false;
    glm::vec3 originalPosition{0.0f};
    glm::vec3 restingAngle{0.0f};
    int attacks = 0;
    bool consumed = false;
    bool replacement = false;
    bool cursed = false;
    bool skillEnabled = true;
    plat::Ref<plat::ParticleSystem> chargeParticles;
    plat::Ref<IFaceView> doubleSword;
    plat::Ref<IDamageContext> skillContext;
    plat::Ref<IDamageContext> swordContext;
    plat::Ref<CurseDiceObject> curseObject;
    plat::Ref<plat::MeshRenderer> cachedRenderer;
    std::optional<plat::render::ShaderKind> cachedShader;
    StateChange diceStateChange;
    AttacksChangeEvent attacksChange;
};

// Dice views kept by name, for screens that show the same dice again.
class IDiceCache {
  public:
    virtual ~IDiceCache() = default;
    // Activates and gives the cached view of that name.
    virtual bool TryGet(const std::string& name, plat::Ref<IDiceView>& view) = 0;
    // Stores the view under its object's name, replacing an earlier one.
    virtual void Add(const plat::Ref<IDiceView>& view) = 0;
};

class DiceCache : public kestrel::engine::EngineComponent, public IDiceCache {
  public:
    bool TryGet(const std::string& name, plat::Ref<IDiceView>& view) override;
    void Add(const plat::Ref<IDiceView>& view) override;

  private:
    std::map<std::string, plat::Ref<IDiceView>> cache;
};

// A price label, hidden at 0.
class ICost {
  public:
    virtual ~ICost() = default;
    virtual int Price() const = 0;
    virtual void SetPrice(int price) = 0;
};

class Cost : public kestrel::engine::EngineComponent, public ICost {
  public:
    int Price() const override;
    void SetPrice(int price) override;

    plat::Ref<plat::Text> amount;
};

}  // namespace Harrowdel
