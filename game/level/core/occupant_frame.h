// What an occupant shows about its state: its frame with the health and armour bars, its skill countdown badge and
// the info container that lines up the badge and the recipe icons. A monster's health and armour are the current
// values of its two bars.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/engine/component.h"
#include "framework/io/resource_manager.h"
#include "framework/util/tween_lib.h"
#include "game/effects/effect.h"
#include "game/effects/effector.h"
#include "game/effects/fracture_chunk.h"
#include "game/effects/voronoi.h"
#include "game/level/core/info_item.h"
#include "platform/core/callback.h"
#include "platform/core/color.h"
#include "platform/core/promise.h"
#include "platform/render/material.h"

namespace Harrowdel {

class ITileOccupantView;
class IIngredient;

// A row of hearts or shields that holds its value and shows one icon per StepsPerItem units. Changes step one icon at
// a time, each step waiting the bar's interval; the returned promise settles once the change has been shown.
class IMonsterHealthBar {
  public:
    virtual ~IMonsterHealthBar() = default;

    // Raised each time the bar's object is disabled; every subscription is dropped right after.
    virtual plat::Event<>& Disabled() = 0;
    virtual int InitialValue() const = 0;
    virtual int Current() const = 0;
    // Current / StepsPerItem, truncated.
    virtual int NumItems() const = 0;
    virtual int Max() const = 0;
    virtual void SetMax(int max) = 0;
    virtual int AbsoluteMax() const = 0;
    virtual int AbsoluteMaxValue() const = 0;
    virtual int StepsPerItem() const = 0;
    virtual void SetStepsPerItem(int steps) = 0;
    // Called with (from, to) on every shown step and instant change.
    virtual plat::Event<int, int>& Listeners() = 0;
    virtual plat::Ref<IEffect> IncreaseEffect() = 0;
    virtual plat::Ref<IEffect> DecreaseEffect() = 0;
    virtual plat::Ref<plat::Promise<>> Modify(int value) = 0;
    virtual plat::Ref<plat::Promise<>> Modify(int value, plat::Ref<IEffect> effect) = 0;
    virtual plat::Ref<plat::Promise<>> SetValue(int value, float delay) = 0;
    virtual plat::Ref<plat::Promise<>> SetValue(int value, plat::Ref<IEffect> effect) = 0;
    virtual plat::Ref<plat::Promise<>> SetValue(int value) = 0;
    virtual void SetValueInstant(int value) = 0;
    // Brings a change still stepping to its end at once (value, carry-over into the paired bar, promise), so that
    // Current is the value the bar is heading for.
    virtual void FinishChange() = 0;
    // Sets the value at once and remembers it as InitialValue.
    virtual void Initialize(int toValue) = 0;
};

// An occupant's skill countdown badge; it keeps its own number.
class IOccupantCounter : public virtual IInfoItem {
  public:
    virtual int CountDown() const = 0;
    virtual void SetCountDown(int countDown) = 0;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Enableable() const = 0;
    virtual void SetEnableable(bool enableable) = 0;
    // Counts one turn down while the countdown effect plays; settles with the occupant.
    virtual plat::Ref<plat::Promise<plat::Ref<ITileOccupantView>>> DoCountDown(
        plat::Ref<ITileOccupantView> occupant) = 0;
    virtual plat::Ref<IEffector> ActivateIndicator(plat::Ref<IEffect> activateEffect) = 0;
    virtual void DeactivateIndicator() = 0;
    virtual kestrel::util::ITweenPulser& Pulser() = 0;
    // Set when the skill fires and its indicator lights, cleared by the charging phase.
    virtual bool Executed() const = 0;
    virtual void SetExecuted(bool executed) = 0;
};

// Lines up small info items beside an occupant: the countdown badge and the recipe icons.
class IOccupantInfoContainer : public virtual kestrel::engine::IComponent {
  public:
    virtual void Add(plat::Ref<IInfoItem> item) = 0;
    virtual void Layout() = 0;
    virtual bool PivotCenter() const = 0;
    virtual bool Vertical() const = 0;
    virtual float Spacing() const = 0;
    virtual const std::vector<plat::Ref<plat::GameObject>>& RecipeObjects() = 0;
    virtual void GetIngredients(std::vector<plat::Ref<IIngredient>>& result) = 0;
    virtual void LoadResources(kestrel::io::IResourceManager& resources) = 0;
    virtual void Unload() = 0;
    // Freezes the container's pose, so that a dying occupant's icons stay where they are.
    virtual void SetStatic(bool frozen) = 0;
};

class IOccupantFrame : public virtual kestrel::engine::IComponent {
  public:
    virtual plat::Ref<IMonsterHealthBar> HealthBar() = 0;
    virtual plat::Ref<IMonsterHealthBar> ShieldBar() = 0;
    virtual plat::Ref<IOccupantCounter> Counter() = 0;
    virtual plat::Color Color() = 0;
    virtual void SetColor(plat::Color color) = 0;
    virtual int Health() = 0;
    virtual void SetHealth(int health) = 0;
    virtual int Armor() = 0;
    virtual void SetArmor(int armor) = 0;
    virtual Voronoi::Bounds GetBounds() = 0;
    virtual bool Visible() = 0;
    // Sprite names: the frame's own picture and the one its shatter pieces are cut from.
    virtual std::string Texture() = 0;
    virtual std::string ChunkTexture() const = 0;
    virtual std::shared_ptr<plat::render::Material> SharedMaterial() = 0;
    virtual int Chunks() const = 0;
    virtual plat::Ref<IEffect> DestroyEffect() = 0;
    virtual plat::Ref<IEffect> CascadeEffect() = 0;
    virtual plat::Ref<FractureChunk> Chunk() const = 0;
    virtual plat::Ref<IOccupantInfoContainer> InfoContainer() = 0;
    virtual void DisableSkill() = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual bool DestroySilently() const = 0;
    virtual void SetDestroySilently(bool silently) = 0;
    virtual bool DamageSilently() const = 0;
    virtual void SetDamageSilently(bool silently) = 0;
    virtual void LoadResources(kestrel::io::IResourceManager& resources) = 0;
    virtual void Unload() = 0;
    // Plays an effect on the frame, first stopping the others when asked.
    virtual void Play(plat::Ref<IEffect> effect, bool stopOthers) = 0;
    virtual int SingleHeartDamage() = 0;
    // Takes the damage from the armour bar first, then from health; settles once shown.
    virtual plat::Ref<plat::Promise<>> Inflict(int totalDamage) = 0;
    // The countdown badge under the frame, made from the frame's template when there is none.
    virtual plat::Ref<IOccupantCounter> InitializeCounter() = 0;
};

}  // namespace Harrowdel
