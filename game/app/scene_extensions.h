// Bindings that other areas add to a scene context after its own: an area registers a function for a scene by name
// at start-up, and the scene's context runs every one registered for it at the end of its bindings. The areas that a
// release build leaves out (the development cheats) register theirs this way, so no scene context names them.
#pragma once

#include <string>

namespace Harrowdel {

class AbstractSceneContext;
class DialogBinder;

using SceneExtension = void (*)(AbstractSceneContext& context, DialogBinder& dialogs);

// Registers an extension of the scene; call it from a static registrar of the extending area.
void AddSceneExtension(const std::string& scene, SceneExtension extension);
// Runs the scene's extensions in the order they were registered.
void RunSceneExtensions(const std::string& scene, AbstractSceneContext& context, DialogBinder& dialogs);

// Registers an extension when the program starts.
struct SceneExtensionRegistrar {
    SceneExtensionRegistrar(const std::string& scene, SceneExtension extension) { AddSceneExtension(scene, extension); }
};

}  // namespace Harrowdel
