// Effects that change how their objects look: colour tweens every visual component of each object towards a colour
// (or only its alpha) and optionally back; light puts a temporary light on each object and tweens it; particle
// places a pooled particle system on each object for a while.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>

#include "framework/core/coroutine_starter.h"
#include "framework/engine/engine_services.h"
#include "framework/io/resource_manager.h"
#include "framework/util/easing.h"
#include "framework/util/tween_lib.h"
#include "game/effects/effect.h"
#include "game/effects/effect_player.h"
#include "game/effects/effect_target.h"
#include "game/effects/routine_effect_player.h"
#include "game/effects/tween_effect_player.h"
#include "platform/core/color.h"
#include "platform/inject/inject.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/routine.h"
#include "platform/world/light.h"

namespace Harrowdel {

using kestrel::util::EaseType;

class ColorEffectInline : public EffectInline {
  public:
    class Player;

    bool affectChildren = false;
    float duration = 0.0f;
    plat::Color color;
    bool alphaOnly = false;
    EaseType easing = EaseType::notUsed;
    bool returnTrip = false;
    float returnDuration = 0.0f;
    float returnDelay = 0.0f;
    EaseType easeBack = EaseType::notUsed;
    bool ignoreTimescale = false;
    bool canvas = false;
    bool canvasGroup = false;

    float GetDuration(float speed = 1.0f) override {
        return returnTrip ? (duration + returnDuration + returnDelay) / speed : duration / speed;
    }
    // The colour a component goes to from its own: only the alpha changes with alphaOnly.
    glm::vec4 TargetColor(glm::vec4 original) const;
};

class ColorEffectInline::Player : public TweenEffectPlayer<ColorEffectInline> {
  public:
    // The colouring of one component kind on one object: what it captured and how it applies a colour.
    class ColorChanger {
      public:
        using Colorer = std::function<void(ColorChanger&, plat::GameObject&)>;
        using Filter = std::function<bool(const ColorEffectInline&)>;
        ColorChanger(Colorer colorer, Filter filter) : colorer(std::move(colorer)), filter(std::move(filter)) {}

        bool IsEnabled(const ColorEffectInline& settings) const { return !filter || filter(settings); }
        void Initialize(plat::GameObject& go) { colorer(*this, go); }
        glm::vec4 OriginalColor() const { return originalColor; }
        const std::function<void(glm::vec4)>& Callback() const { return callback; }

        Colorer colorer;
        Filter filter;
        glm::vec4 originalColor{0.0f};
        // The coloured component, so flashes that overlap on it share the colour it had before the first.
        plat::Ref<plat::Object> owner;
        // Empty when nothing was captured; does nothing once the object or the component is gone.
        std::function<void(glm::vec4)> callback;
    };
    using ColorCallbackCreator = std::function<std::shared_ptr<ColorChanger>(plat::GameObject&)>;

    // One entry of the table of component kinds, in the order every colouring walks them.
    struct ColorKind {
        std::type_index kind;
        std::function<bool(const plat::GameObject&)> present;
        // The objects at and below an object that hold this kind, active ones only.
        std::function<std::vector<GameObjectRef>(const plat::GameObject&)> holders;
        ColorCallbackCreator creator;
    };
    static const std::vector<ColorKind>& ColorCallbacks();

  protected:
    plat::Ref<plat::Promise<>> DoPlay() override;
    void DoStop() override;
    void DoRelease() override;

  private:
    void ColorObject(const GameObjectRef& go);
    void TweenComponent(const GameObjectRef& go, const std::shared_ptr<ColorChanger>& changer);
    // Lets go of this play's claims on the true colours of the components it returns to.
    void ReleaseTrueColors();

    std::vector<plat::Ref<plat::Object>> heldColors;
};

class ColorEffect : public Effect {
  public:
    InlineEffect<ColorEffectInline> colorEffect = InlineEffect<ColorEffectInline>::Made();
    plat::Ref<IEffect> Embedded() override { return colorEffect.value; }
};

class LightEffectInline : public EffectInline {
  public:
    class Player;

    plat::LightType lightType = plat::LightType::Point;
    float duration = 0.0f;
    float rangeFrom = 0.0f;
    float intensityFrom = 0.0f;
    plat::Color color;
    float rangeTo = 0.0f;
    float intensityTo = 0.0f;
    EaseType easeTo = EaseType::notUsed;
    bool returnTrip = false;
    float returnDuration = 0.0f;
    EaseType easeBack = EaseType::notUsed;

    float GetDuration(float speed = 1.0f) override {
        return returnTrip ? (duration + returnDuration) / speed : duration / speed;
    }
};

class LightEffectInline::Player : public TweenEffectPlayer<LightEffectInline> {
  public:
    const std::vector<std::pair<GameObjectRef, plat::Ref<plat::Light>>>& Lights() const { return lights; }

  protected:
    plat::Ref<plat::Promise<>> DoPlay() override;
    void DoStop() override;

  private:
    plat::Ref<plat::Promise<>> TweenLight(const plat::Ref<plat::Light>& light, plat::GameObject& go, float speed,
                                          bool there);
    void Clear();

    // The light made for each object in the current play, in play order.
    std::vector<std::pair<GameObjectRef, plat::Ref<plat::Light>>> lights;
};

class LightEffect : public Effect {
  public:
    InlineEffect<LightEffectInline> lightEffect = InlineEffect<LightEffectInline>::Made();
    plat::Ref<IEffect> Embedded() override { return lightEffect.value; }
};

class ParticleEffectInline : public EffectInline {
  public:
    class Player;

    float duration = 0.0f;
    bool onTop = false;
    bool matchLayer = true;
    glm::vec3 offset{0.0f};
    plat::Ref<plat::ParticleSystem> prefab;
    // The template whose root holds the system, for an effect written as an asset: read on first play when no
    // prefab is set.
    kestrel::io::PrefabHandle<plat::ParticleSystem> particles;
    bool useParentColor = false;
    bool useCache = true;
    bool createInSceneRoot = false;
    bool ignoreZeroTimescale = false;

    float GetDuration(float speed = 1.0f) override { return duration / speed; }
};

class ParticleEffect;

// Places an instance of the template on each object and gives it back when it has died out or the time is over.
// Instances are pooled per template and wait, inactive, under the scene's particle holder.
class ParticleEffectInline::Player : public RoutineEffectPlayer<ParticleEffectInline> {
  public:
    plat::Inject<plat::GameObject> Pool{plat::BindingName::Of<ParticleEffect>(), true};
    plat::Inject<kestrel::engine::ITime> time;
    plat::Inject<kestrel::io::IResourceManager> resources{plat::BindingName(), true};

    // Free pooled instances of a template.
    static int FreeInstances(const plat::ParticleSystem& prefab);

  protected:
    plat::Ref<plat::Promise<>> DoPlay() override;
    void DoStop() override;

  private:
    struct Play;
    plat::Routine ParticleRoutine(std::shared_ptr<Play> play);
    // Fills the settings' prefab from their template the first time; false when there is none to place.
    bool ResolvePrefab(ParticleEffectInline& settings);
    plat::Ref<plat::ParticleSystem> GetInstance(const ParticleEffectInline& settings);
    static plat::Ref<plat::ParticleSystem> Instantiate(const plat::ParticleSystem& prefab);
    void ReleaseEmitter(const ParticleEffectInline& settings, const plat::Ref<plat::ParticleSystem>& emitter);
    void Clear(Play& play);

    std::shared_ptr<Play> current_;
};

class ParticleEffect : public Effect {
  public:
    InlineEffect<ParticleEffectInline> particleEffect = InlineEffect<ParticleEffectInline>::Made();
    plat::Ref<IEffect> Embedded() override { return particleEffect.value; }
};

}  // namespace Harrowdel
