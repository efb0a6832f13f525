// The scene shown until the game's own scenes exist (content/scenes/start.yaml): the splash cover and the logo; a
// tap anywhere leads to the toolkit's test scene.
#pragma once

#include <string>

#include "framework/engine/component.h"
#include "game/dialogs/languages_dialog.h"
#include "platform/scene/component.h"

namespace Harrowdel {

// Loads a scene when the Button on its object is clicked.
class SceneLink : public plat::Component {
  public:
    std::string scene;

  protected:
    void Awake() override;

  private:
    void OnClick();
};

// Opens the language dialog when the Button on its object is clicked.
class LanguagesButton : public kestrel::engine::EngineComponent {
  public:
    plat::Inject<ILanguagesDialog> Languages;

  protected:
    void Start() override;

  private:
    void OnClick();
};

}  // namespace Harrowdel
