// The texts that a settings record brings with it, as the text lookup takes them in.
#pragma once

#include <map>
#include <string>

namespace Harrowdel {

using LiveTranslations = std::map<std::string, std::map<std::string, std::string>>;

class ILiveLang {
  public:
    virtual ~ILiveLang() = default;
    // Language code to text key to text.
    virtual const LiveTranslations& Translations() const = 0;
};

}  // namespace Harrowdel
