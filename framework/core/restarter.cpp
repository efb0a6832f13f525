#include "framework/core/restarter.h"

#include "framework/core/coroutine_starter.h"
#include "platform/core/codec.h"
#include "platform/core/reflect.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace kestrel::wiring {

PLAT_REGISTER(Restarter, plat::Component, targetScene, destroys);

void Restarter::Start() {
    GameObject().KeepAcrossLoads();
    (void)StartRoutine(Restart(plat::Ref<Restarter>(this)));
}

plat::Routine Restarter::Restart(plat::Ref<Restarter> self) {
    auto& scenes = plat::Engine::Current().Scenes();
    // The scenes being left keep running until the target scene replaces them, a frame or more later, but the root
    // services they call into go now: their routines stop first, as at a scene change, so that a start-up still under
    // way in them never reaches a dead root.
    for (const auto& scene : scenes.LoadedScenes())
        for (const auto& object : scene->RootObjects())
            if (object)
                for (auto& starter : object->GetComponentsInChildren<context::CoroutineStarter>(true))
                    if (starter) starter->StopUnlessKeptAlive();
    for (const std::string& name : self->destroys)
        if (auto found = scenes.Find(name)) found->DestroyImmediate();
    // A load held for a screen being left (the loading screen's next scene) would keep the target scene waiting
    // behind it, or come in first only to be unloaded.
    scenes.DropHeldLoads();
    scenes.LoadScene(self->targetScene);
    co_await plat::NextFrame();
    self->GameObject().DestroyImmediate();
}

}  // namespace kestrel::wiring
