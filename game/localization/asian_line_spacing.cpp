/*
 * Sets a label's line spacing when the current language code is ko, ja or zh. PostConstruct and
 * Start both lead to Apply, which can be repeated because it leaves a label that already has the
 * spacing alone.
 */
#include "game/localization/asian_line_spacing.h"

#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(AsianLineSpacing, kestrel::engine::EngineComponent, lineSpacing, label);

void AsianLineSpacing::Start() {
    plat::View::Start();
    Apply();
}

void AsianLineSpacing::Apply() {
    if (!Lang) return;
    if (!label.IsReadable() && HasGameObject()) label = GameObject().GetComponent<plat::Text>();
    if (!label || label->LineSpacing() == lineSpacing) return;
    std::string language = Lang->Language();
    if (language == "ko" || language == "ja" || language == "zh") label->SetLineSpacing(lineSpacing);
}

}  // namespace Harrowdel
