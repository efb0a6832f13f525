/*
 * Two click handlers for the start scene: each component looks for a Button on its own object when
 * it wakes or starts and adds itself as a listener; the click then loads a scene or opens a
 * dialog.
 */
#include "game/main/start_scene.h"

#include "platform/core/codec.h"
#include "platform/core/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/selectable.h"

namespace Harrowdel {

PLAT_REGISTER(SceneLink, plat::Component, scene);
PLAT_REGISTER(LanguagesButton, kestrel::engine::EngineComponent);

void SceneLink::Awake() {
    if (plat::Ref<plat::Button> button = GameObject().GetComponent<plat::Button>())
        button->onClick.AddListener(this, &SceneLink::OnClick);
    else
        plat::Log(plat::LogLevel::Error, "{}: SceneLink needs a Button beside it", GameObject().Path());
}

// The scene name is read at the click, so a change after Awake still counts.
void SceneLink::OnClick() {
    plat::Engine::Current().Scenes().LoadScene(scene);
}

void LanguagesButton::Start() {
    if (plat::Ref<plat::Button> button = GameObject().GetComponent<plat::Button>())
        button->onClick.AddListener(this, &LanguagesButton::OnClick);
}

void LanguagesButton::OnClick() {
    (void)Languages->DirectOpen();
}

}  // namespace Harrowdel
