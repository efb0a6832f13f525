// Finding what is on screen: the visible objects of all loaded scenes with their screen rectangles and texts, found
// by path ("Splash/Logo") or by the text they show.
//
// Rectangles come from RectTransforms, whose world units are screen pixels on an overlay canvas. Components that
// show text make themselves readable by adding a text reader, so that this layer need not know them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"

namespace plat {

class SceneManager;

struct FoundObject {
    Ref<GameObject> object;
    std::string path;
    // In screen pixels from the bottom left; empty size when the object has no RectTransform.
    Rect screenRect;
    bool hasRect = false;
    // What the object shows, if a text reader knows it.
    std::string text;
};

// Reads the text an object shows, or nothing.
using TextReader = std::function<std::optional<std::string>(const GameObject&)>;

// Adds a reader for the rest of the run; the UI toolkit registers one for its text components.
void AddTextReader(TextReader reader);

class SceneLookup {
  public:
    explicit SceneLookup(SceneManager& scenes) : scenes_(scenes) {}

    // The active objects of every loaded scene, depth first, the kept scene last.
    std::vector<FoundObject> Visible() const;
    // The first visible object whose path is the query or ends with "/" + query, else whose text is the query
    // (then, whose text contains it). Objects with a rectangle of zero area do not count as visible.
    std::optional<FoundObject> Find(std::string_view query) const;
    // Where a touch on this object lands: on a canvas, its visible part as the UI lays it out; in the world, its
    // box as a camera shows it. None when it does not show.
    std::optional<FoundObject> Place(const GameObject& object) const;
    // One line per visible object, indented by depth: name, rectangle, and text in quotes.
    std::string Tree() const;

  private:
    SceneManager& scenes_;
};

}  // namespace plat
