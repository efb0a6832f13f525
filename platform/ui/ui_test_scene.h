// "UiTestScene": a screen that exercises the toolkit at the reference layout: nine-slice panels, wrapped English and
// Chinese rich text, a masked scroll list of 30 rows, buttons and a toggle.
#pragma once

#include <memory>
#include <string>

namespace plat {

class SceneManager;
namespace render {
class TextureAtlas;
}

struct UiTestSceneArt {
    // An atlas with "panel", "button", "button_pressed", "row", "toggle_on", "toggle_off"; plain rectangles stand in
    // for missing sprites.
    std::shared_ptr<const render::TextureAtlas> atlas;
    // The font family name the texts use.
    std::string font;
};

void RegisterUiTestScene(SceneManager& scenes, UiTestSceneArt art);

}  // namespace plat
