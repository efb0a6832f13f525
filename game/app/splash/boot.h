// The boot screens: the application's first scenes. The first one loads "Splash" under itself; each stays for its
// time, waits for the channel SDK, loads the one it names next and removes its own root object. The splash's
// start-up waits until none is left.
#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/routine.h"

namespace Harrowdel::Splash {

inline constexpr const char* kSplashScene = "Splash";

class Boot : public plat::Component {
  public:
    bool skipFirstFrame = false;
    bool loadSplash = false;
    std::string nextBootGlobal;
    std::string nextBootChina;
    // Real seconds; 0 or less is no wait.
    float lifeTime = 0.0f;

    // The boot screens that woke and have not yet removed themselves.
    static int BootCount() { return bootCount_; }
    static bool HasBootScreenVisible() { return bootCount_ > 0; }

    // The scene that follows: the China name in the China edition unless blank, else the global one.
    static std::string NextScene(bool china, const std::string& nextChina, const std::string& nextGlobal);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    plat::Routine Run();
    // Leaves the count once, whether the routine ends or the scene goes first.
    void Finish();

    static inline int bootCount_ = 0;
    bool counted_ = false;
};

}  // namespace Harrowdel::Splash
