// The unit names of durations ("CounterUnitDay" ...) as the language service gives them, for formatted counters.
#pragma once

#include <string>
#include <string_view>

#include "framework/util/counter_units.h"
#include "game/localization/lang_base.h"

namespace Harrowdel {

class LangUnitTexts : public IUnitTexts {
  public:
    explicit LangUnitTexts(kestrel::ILangBase& lang) : lang_(&lang) {}
    std::string Language() const override { return lang_->Language(); }
    std::string Get(std::string_view key) const override { return lang_->Get(key); }

  private:
    kestrel::ILangBase* lang_;
};

}  // namespace Harrowdel
