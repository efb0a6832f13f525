// Floating texts of the level (damage and heal numbers, locks gained, loot amounts, combo messages): each one is a
// pooled copy of its template, shown under the effect overlay or a given parent for as long as its show effect
// plays.
#pragma once

#include <memory>

#include "platform/core/promise.h"

namespace Harrowdel {

class AnimatedTextSignalPayload;

class IAnimatedTextPlayer {
  public:
    virtual ~IAnimatedTextPlayer() = default;
    // Shows the text and resolves `done` once it is back in its pool; without a payload or a template it shows
    // nothing and resolves at once.
    virtual void Show(std::shared_ptr<const AnimatedTextSignalPayload> payload, plat::Ref<plat::IPromise<>> done) = 0;
};

}  // namespace Harrowdel
