// What the world map does with a pressed level: the challenge question where it is due, then the pre-level dialog
// with the mode's team. The map knows only this interface.
#pragma once

#include "framework/engine/level_kinds.h"
#include "platform/core/object.h"

namespace Harrowdel {

class LevelMeta;

class IMapLevelStarter {
  public:
    virtual ~IMapLevelStarter() = default;
    // The level is already the meta recorder's selected one.
    virtual void StartFromMap(plat::Ref<LevelMeta> level, LevelType type, bool hardMode) = 0;
};

}  // namespace Harrowdel
