// The pointing hand of every tutorial: waved at a target, it jumps next to it, plays its movements one after
// another, glides back and starts the cycle again until it is stopped or destroyed.
#pragma once

#include <optional>
#include <utility>

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "framework/engine/component.h"
#include "framework/util/tween_settings.h"
#include "platform/core/color.h"
#include "platform/scene/routine.h"

namespace plat {
class ParticleSystem;
}

namespace Harrowdel {

class Layer;

class IHandMovement {
  public:
    virtual ~IHandMovement() = default;
    // The picture shown from this movement on, or empty.
    virtual const std::string& Hand() const = 0;
    virtual const kestrel::util::Tween& Tween() const = 0;
    virtual glm::vec3 Delta() const = 0;
};

struct HandMovement : IHandMovement {
    plat::Ref<plat::ParticleSystem> particles;
    kestrel::util::Tween tween;
    glm::vec3 delta{0.0f, 0.0f, 0.0f};
    std::string hand;

    const std::string& Hand() const override { return hand; }
    const kestrel::util::Tween& Tween() const override { return tween; }
    glm::vec3 Delta() const override { return delta; }
    const plat::Ref<plat::ParticleSystem>& Particles() const { return particles; }
};

class ITutorialHand : public virtual kestrel::engine::IComponent {
  public:
    // Cancels the hand's tweens and its delayed start; the hand stays where it is.
    virtual void Stop() = 0;
    virtual glm::vec3 StartLocation() const = 0;
    virtual void SetStartLocation(glm::vec3 location) = 0;
    // Stops, then starts a wave at the target after the delay (seconds of scaled time).
    virtual plat::Ref<ITutorialHand> Wave(plat::GameObject& target, float delay) = 0;
    virtual bool AddToHierarchy() const = 0;
    // The registered layer named by the template, or null.
    virtual const Layer* HandLayer() const = 0;
    virtual bool Enabled() const = 0;
};

class TutorialHand : public kestrel::engine::EngineComponent, public virtual ITutorialHand {
  public:
    bool addToHierarchy = false;
    glm::vec3 originOffset{0.0f, 0.0f, 0.0f};
    kestrel::util::Tween returnTween;
    std::vector<HandMovement> handMovements;
    std::string layer;
    glm::vec3 startLocation{0.0f, 0.0f, 0.0f};

    void Stop() override;
    glm::vec3 StartLocation() const override { return startLocation; }
    void SetStartLocation(glm::vec3 location) override { startLocation = location; }
    plat::Ref<ITutorialHand> Wave(plat::GameObject& target, float delay) override;
    bool AddToHierarchy() const override { return addToHierarchy; }
    const Layer* HandLayer() const override;
    bool Enabled() const override;
    bool RequiresContext() const override { return false; }

    // The target of the running wave.
    plat::GameObject* Origin() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void StartWave(plat::GameObject& target, float delay, bool setPos);
    plat::Routine DelayedStart(float delay, bool setPos);
    void PlaceAtStart();
    void RunMovement(std::size_t index);
    void AfterMovement(std::size_t index);
    void MoveTo(glm::vec3 point, const kestrel::util::Tween& tween, std::function<void()> then);
    bool Gone() const;

    plat::Ref<plat::GameObject> origin_;
    plat::RoutineHandle waveRoutine_;
    // A wave asked for while the hand was switched off (its target shown a moment later, say): its delay and
    // whether it places the hand; it starts once the hand is on.
    std::optional<std::pair<float, bool>> pendingWave_;
    // The hand's own colour while a delayed start keeps it unseen; given back if the start is cut short.
    std::optional<plat::Color> hiddenColour_;
    void ShowColour(plat::Color colour);
};

}  // namespace Harrowdel
