// A settings record's own texts, language code to text key to text, copied over the loaded text tables when the
// record arrives.
#pragma once

#include <map>
#include <string>

namespace Harrowdel {

class ILiveLang {
  public:
    virtual ~ILiveLang() = default;
    virtual const std::map<std::string, std::map<std::string, std::string>>& Translations() const = 0;
};

struct LiveLang : ILiveLang {
    const std::map<std::string, std::map<std::string, std::string>>& Translations() const override {
        return translations;
    }
    std::map<std::string, std::map<std::string, std::string>> translations;
};

}  // namespace Harrowdel
