// The frame an occupant wears: its two bars, its countdown badge and the info container beside it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/engine/component.h"
#include "game/effects/effect.h"
#include "game/level/core/occupant_frame.h"
#include "platform/world/sprite_renderer.h"

namespace Harrowdel {

// The Ref members below need only these names; the complete bar and counter types are included
// where their methods are called.
class MonsterHealthBarBase;
class OccupantCounter;
class IIngredient;

// Holds info items in the order they were added and parents them under its own transform. After
// adding items, call Layout to activate and place them; it can be called again, since it starts
// from offset zero.
class OccupantInfoContainer : public kestrel::engine::EngineComponent, public IOccupantInfoContainer {
  public:
    // When set, items run downwards along negative y and are measured by height; otherwise they
    // run along positive x and are measured by width.
    bool vertical = false;
    bool pivotCenter = false;
    // Gaps as fractions of an item's size.
    float spacing = 0.0f;
    // Added to spacing for the item at index 0 only: with spacing 0.1 and 0.2 here, the gap after
    // that item is 0.3 of its size.
    float firstItemSpacing = 0.0f;

    void Add(plat::Ref<IInfoItem> item) override;
    void Layout() override;
    bool PivotCenter() const override { return pivotCenter; }
    bool Vertical() const override { return vertical; }
    float Spacing() const override { return spacing; }
    const std::vector<plat::Ref<plat::GameObject>>& RecipeObjects() override;
    void GetIngredients(std::vector<plat::Ref<IIngredient>>& result) override;
    void LoadResources(kestrel::io::IResourceManager& resources) override;
    void Unload() override;
    void SetStatic(bool frozen) override;

    // Exposes the raw list, which may contain entries that are no longer readable; the layout and
    // resource methods test for that before using one.
    const std::vector<plat::Ref<IInfoItem>>& Items() const { return items_; }

  protected:
    void LateUpdate() override;

  private:
    std::vector<plat::Ref<IInfoItem>> items_;
    // Empty optional means not collected yet, which keeps it apart from a collected list that
    // found no ingredients.
    std::optional<std::vector<plat::Ref<plat::GameObject>>> recipeObjects_;
    // Local scale, world position and world rotation as of the last SetStatic call; LateUpdate
    // uses them only while frozen_ is set.
    glm::vec3 lockedScale_{1.0f};
    glm::vec3 lockedPosition_{0.0f};
    glm::quat lockedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool frozen_ = false;
};

// Owns no health numbers itself: health and armour live in the bars, and the setters do nothing
// when the matching bar is absent.
class OccupantFrame : public kestrel::engine::EngineComponent, public IOccupantFrame {
  public:
    // Template values: the footprint in tiles, the shatter set-up, effects, the badge template, bars and container.
    int width = 1;
    int height = 1;
    plat::Ref<FractureChunk> chunk;
    std::string chunkTexture;
    int chunks = 0;
    EffectHandle destroyEffect;
    EffectHandle cascadeEffect;
    plat::Ref<OccupantCounter> skillCounter;
    plat::Ref<MonsterHealthBarBase> healthBar;
    plat::Ref<MonsterHealthBarBase> shieldBar;
    plat::Ref<OccupantInfoContainer> infoContainer;
    bool destroySilently = false;
    // Makes Inflict change the bar instantly and return a resolved promise. Neither silent flag is
    // among the registered fields.
    bool damageSilently = false;

    plat::Ref<IMonsterHealthBar> HealthBar() override;
    plat::Ref<IMonsterHealthBar> ShieldBar() override;
    // Null until InitializeCounter has found or cloned a counter, and null again after
    // DisableSkill.
    plat::Ref<IOccupantCounter> Counter() override { return counter_; }
    plat::Color Color() override;
    void SetColor(plat::Color color) override;
    int Health() override;
    void SetHealth(int health) override;
    int Armor() override;
    void SetArmor(int armor) override;
    Voronoi::Bounds GetBounds() override;
    // Tells only whether the frame has a sprite renderer. One that SetColor has switched off
    // through zero alpha still counts.
    bool Visible() override { return Renderer() != nullptr; }
    std::string Texture() override;
    std::string ChunkTexture() const override { return chunkTexture; }
    std::shared_ptr<plat::render::Material> SharedMaterial() override;
    int Chunks() const override { return chunks; }
    plat::Ref<IEffect> DestroyEffect() override;
    plat::Ref<IEffect> CascadeEffect() override;
    plat::Ref<FractureChunk> Chunk() const override { return chunk; }
    plat::Ref<IOccupantInfoContainer> InfoContainer() override { return infoContainer; }
    void DisableSkill() override;
    int Width() const override { return width; }
    int Height() const override { return height; }
    bool DestroySilently() const override { return destroySilently; }
    void SetDestroySilently(bool silently) override { destroySilently = silently; }
    bool DamageSilently() const override { return damageSilently; }
    void SetDamageSilently(bool silently) override { damageSilently = silently; }
    void LoadResources(kestrel::io::IResourceManager& resources) override;
    void Unload() override;
    void Play(plat::Ref<IEffect> effect, bool stopOthers) override;
    int SingleHeartDamage() override;
    plat::Ref<plat::Promise<>> Inflict(int totalDamage) override;
    plat::Ref<IOccupantCounter> InitializeCounter() override;

    std::size_t PlayingEffects() const { return currentEffects_.size(); }
    bool SkillEnabled() const { return skill_; }

  protected:
    void Start() override;

  private:
    plat::SpriteRenderer* Renderer();

    plat::Ref<plat::SpriteRenderer> cachedRenderer_;
    // Separates "not looked up yet" from "looked up and absent", so a frame without a renderer is
    // not searched again.
    bool rendererLooked_ = false;
    // Effectors started by Play that have not settled yet; each is removed by its own callback or
    // by a Play that stops the others.
    std::vector<plat::Ref<IEffector>> currentEffects_;
    // Starts enabled and is only ever cleared, by DisableSkill.
    bool skill_ = true;
    plat::Ref<IOccupantCounter> counter_;
};

}  // namespace Harrowdel
