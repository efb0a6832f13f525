// Scenes whose objects are a template: the scene's build instantiates it, so a screen is written in content only.
#pragma once

#include <string>

namespace plat {

class AssetDatabase;
class SceneManager;

// Registers a scene that is one instance of a template path; the database must outlive the registration.
void RegisterTemplateScene(SceneManager& scenes, AssetDatabase& assets, const std::string& scene,
                           const std::string& templatePath);

}  // namespace plat
