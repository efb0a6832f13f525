// A clock that the test steps by hand: the only faked collaborator of the dice tests.
#pragma once

#include "framework/engine/engine_services.h"
#include "platform/core/object.h"

namespace Harrowdel::testing {

class StepTime : public plat::Object, public kestrel::engine::ITime {
  public:
    float delta = 0.02f;
    float scale = 1.0f;
    float DeltaTime() const override { return delta; }
    float RealtimeSinceStartup() const override { return 0.0f; }
    float FixedTime() const override { return 0.0f; }
    float UnscaledDeltaTime() const override { return delta; }
    float TimeScale() const override { return scale; }
    void SetTimeScale(float value) override { scale = value; }
    float FixedDeltaTime() const override { return 0.02f; }
    float TimeSinceLevelLoad() const override { return 0.0f; }
};

}  // namespace Harrowdel::testing
