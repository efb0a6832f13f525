/*
 * Registers a scene build that instantiates a template into the scene; it copies the path but
 * holds the database by reference.
 */
#include "platform/content/template_scene.h"

#include "platform/content/template_instance.h"
#include "platform/scene/scene.h"

namespace plat {

void RegisterTemplateScene(SceneManager& scenes, AssetDatabase& assets, const std::string& scene,
                           const std::string& templatePath) {
    scenes.Register(
        scene, [&assets, templatePath](Scene& built) { InstantiateTemplate(assets, templatePath, {.scene = &built}); });
}

}  // namespace plat
