#include "game/main/start_scene.h"

#include "platform/core/codec.h"
#include "platform/core/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/selectable.h"

namespace Harrowdel {

PLAT_REGISTER(SceneLink, plat::Component, scene);

void SceneLink::Awake() {
    if (plat::Ref<plat::Button> button = GameObject().GetComponent<plat::Button>())
        button->onClick.AddListener(this, &SceneLink::OnClick);
    else
        plat::Log(plat::LogLevel::Error, "{}: SceneLink needs a Button beside it", GameObject().Path());
}

void SceneLink::OnClick() {
    plat::Engine::Current().Scenes().LoadScene(scene);
}

}  // namespace Harrowdel
