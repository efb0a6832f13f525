// Sets the game's time scale per phase from the level, and doubles it while the player has double speed on.
#pragma once

namespace Harrowdel {

class ITimeChanger {
  public:
    virtual ~ITimeChanger() = default;
    // The scale without double speed.
    virtual float TimeScale() const = 0;
    virtual void SetTimeScale(float value) = 0;
    virtual void SetDoubleSpeedEnabled(bool enabled) = 0;
    // The player's toggle, also while double speed is held off.
    virtual bool GetDoubleSpeedStatus() const = 0;
    virtual void DisableDoubleSpeed(bool disable) = 0;
};

}  // namespace Harrowdel
