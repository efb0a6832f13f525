// The device's accelerometer. A phone reports its acceleration in units of gravity, with the events measured since
// the last frame; a desktop has no accelerometer and reads zero, with no events.
#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace kestrel::engine {

// One measurement of the accelerometer.
struct AccelerationEvent {
    glm::vec3 acceleration{0.0f};
    // The seconds the measurement covers.
    float deltaTime = 0.0f;
};

class IAccelerometer {
  public:
    virtual ~IAccelerometer() = default;
    // The last measured acceleration.
    virtual glm::vec3 Acceleration() const = 0;
    // The measurements of this frame, oldest first.
    virtual const std::vector<AccelerationEvent>& Events() const = 0;
};

// What a device without an accelerometer reports: at rest, no events.
class StillAccelerometer : public IAccelerometer {
  public:
    glm::vec3 Acceleration() const override { return glm::vec3(0.0f); }
    const std::vector<AccelerationEvent>& Events() const override { return none_; }

    // The one instance that readers share.
    static const StillAccelerometer& Instance();

  private:
    std::vector<AccelerationEvent> none_;
};

}  // namespace kestrel::engine
