/*
 * Binds each engine service interface to its implementation; the cache and the level loader go
 * through providers that name one further dependency, the rest are bound by type alone.
 */
#include "framework/engine/engine_wrappers_module.h"

#include "framework/engine/engine_caching.h"
#include "framework/engine/engine_services.h"
#include "framework/engine/level_loader.h"
#include "framework/util/random.h"

namespace kestrel::engine {

void EngineWrappersModule::Bind() {
    Bind<ICaching>(true).ToProvider(Make<EngineCaching, context::IRootCoroutineStarter>());
    Bind<IInput>(true).To<EngineInput>();
    Bind<ITime>(true).To<EngineTime>();
    Bind<IPhysics>(true).To<EnginePhysics>();
    Bind<IEngineLevelLoader>(true).ToProvider(Make<EngineLevelLoader, ChangingSceneSignal>());
    Bind<util::IRandomizer>(true).To<util::Randomizer>();
}

}  // namespace kestrel::engine
