/*
 * Keeps one program-wide list of scene names and functions and calls those whose name matches.
 */
#include "game/app/scene_extensions.h"

#include <utility>
#include <vector>

namespace Harrowdel {

namespace {
// Made on first use, so registrars that run before main find it whatever the order of the files.
std::vector<std::pair<std::string, SceneExtension>>& Extensions() {
    static std::vector<std::pair<std::string, SceneExtension>> extensions;
    return extensions;
}
}  // namespace

void AddSceneExtension(const std::string& scene, SceneExtension extension) {
    Extensions().emplace_back(scene, extension);
}

void RunSceneExtensions(const std::string& scene, AbstractSceneContext& context, DialogBinder& dialogs) {
    for (const auto& [name, extension] : Extensions())
        if (name == scene) extension(context, dialogs);
}

}  // namespace Harrowdel
