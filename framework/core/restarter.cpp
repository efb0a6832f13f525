#include "framework/core/restarter.h"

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
    for (const std::string& name : self->destroys)
        if (auto found = scenes.Find(name)) found->DestroyImmediate();
    scenes.LoadScene(self->targetScene);
    co_await plat::NextFrame();
    self->GameObject().DestroyImmediate();
}

}  // namespace kestrel::wiring
