// Korean, Japanese and Chinese read better with a line spacing of their own: a text with this component takes the
// designer's spacing while the game runs in one of them.
#pragma once

#include "framework/engine/component.h"
#include "game/localization/lang.h"
#include "platform/inject/injection_binder.h"

namespace plat {
class Text;
}

namespace Harrowdel {

class AsianLineSpacing : public kestrel::engine::EngineComponent, public plat::IPostConstruct {
  public:
    plat::InjectOptional<ILang> Lang;
    float lineSpacing = 1.0f;
    plat::Ref<plat::Text> label;  // the text on the same object when not set

    void PostConstruct() override { Apply(); }
    bool RequiresContext() const override { return false; }
    // Gives the label the spacing when the current language is one of the three.
    void Apply();

  protected:
    void Start() override;
};

}  // namespace Harrowdel
