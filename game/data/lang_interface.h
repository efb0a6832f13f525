// The text lookup that level names use; the localization area implements it.
#pragma once

#include <map>
#include <string>

namespace Harrowdel {

class ILangBase {
  public:
    virtual ~ILangBase() = default;
    // The text of key in the current language, its "${name}" placeholders filled from parameters.
    virtual std::string Get(const std::string& key, const std::map<std::string, std::string>& parameters = {}) = 0;
};

class ILang : public ILangBase {
  public:
    std::string UseLevelGeneric() { return Get("UseLevelGeneric"); }
    std::string LevelGeneric(int level) { return Get("LevelGeneric", {{"level", std::to_string(level)}}); }
};

}  // namespace Harrowdel
