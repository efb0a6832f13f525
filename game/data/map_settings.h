// The world map's timings and colours, authored with the map's live feature.
#pragma once

#include <string>

#include "platform/core/color.h"

namespace Harrowdel {

// The colours of one mode's map: path nodes by the state of the level they lead to, level-button backgrounds and
// level numbers by the button's state.
struct PathColors {
    plat::Color lockedPath{0.35f, 0.28f, 0.22f, 0.55f};
    plat::Color revealedPath{0.55f, 0.42f, 0.30f, 1.0f};
    plat::Color completedPath{0.85f, 0.62f, 0.20f, 1.0f};
    plat::Color revealedButton{0.62f, 0.55f, 0.45f, 1.0f};
    plat::Color openedButton{0.95f, 0.78f, 0.30f, 1.0f};
    plat::Color completedButton{0.56f, 0.74f, 0.38f, 1.0f};
    plat::Color lockedNumber{0.45f, 0.38f, 0.30f, 1.0f};
    plat::Color revealedNumber{0.30f, 0.25f, 0.20f, 1.0f};
    plat::Color openedNumber{0.17f, 0.11f, 0.08f, 1.0f};
};

class IMapSettings {
  public:
    virtual ~IMapSettings() = default;
    // Seconds.
    virtual float PageTurnTime() const = 0;
    virtual float RevealPathTime() const = 0;
    virtual float RevealAppearTime() const = 0;
    virtual float CompleteTime() const = 0;
    virtual float AdvancePathTime() const = 0;
    virtual float AdvanceOpenTime() const = 0;
    virtual plat::Color CompletePathColor() const = 0;
    virtual const PathColors& NightmareColors() const = 0;
    // The sprite of every level node in hard mode; empty for none.
    virtual const std::string& NightmareNodeSprite() const = 0;
};

struct MapSettings : IMapSettings {
    float pageTurnTime = 0.6f;
    float revealPathTime = 0.05f;
    float revealAppearTime = 0.12f;
    float completeTime = 0.5f;
    float advancePathTime = 0.08f;
    float advanceOpenTime = 0.3f;
    plat::Color completePathColor{0.85f, 0.62f, 0.20f, 1.0f};
    PathColors nightmareColors{};
    std::string nightmareNodeSprite;

    float PageTurnTime() const override { return pageTurnTime; }
    float RevealPathTime() const override { return revealPathTime; }
    float RevealAppearTime() const override { return revealAppearTime; }
    float CompleteTime() const override { return completeTime; }
    float AdvancePathTime() const override { return advancePathTime; }
    float AdvanceOpenTime() const override { return advanceOpenTime; }
    plat::Color CompletePathColor() const override { return completePathColor; }
    const PathColors& NightmareColors() const override { return nightmareColors; }
    const std::string& NightmareNodeSprite() const override { return nightmareNodeSprite; }
};

}  // namespace Harrowdel
