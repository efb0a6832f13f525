// The binding table of the engine wrappers: the bundle cache, input, the clock, physics, the level loader and the
// source of chance.
#pragma once

#include "framework/core/game_context.h"

namespace kestrel::engine {

class EngineWrappersModule : public context::Module {
  public:
    using Module::Module;
    virtual void Bind();

  protected:
    using Module::Bind;
};

}  // namespace kestrel::engine
