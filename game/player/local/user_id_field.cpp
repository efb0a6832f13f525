#include "game/player/local/user_id_field.h"

#include "framework/backend/platform/integration.h"
#include "framework/core/log.h"
#include "platform/core/reflect.h"
#include "platform/device/clipboard.h"
#include "platform/ui/canvas.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(UserIdField, kestrel::engine::EngineComponent, target, label, lineBreak, cg, autoEnable);

std::string UserIdField::BrokenId(const std::string& id, int lineBreak) {
    if (lineBreak < 1) return id;
    std::size_t hyphen = 0;
    for (int found = 0; found < lineBreak && hyphen != std::string::npos; ++found) hyphen = id.find('-', hyphen + 1);
    std::size_t split = hyphen == std::string::npos ? 0 : hyphen + 1;
    return id.substr(0, split) + "\n" + id.substr(split);
}

void UserIdField::Awake() {
    // Before the base joins the context: a player known already is shown from inside the injection.
    if (!label) label = GameObject().GetComponent<plat::Text>();
    EngineComponent::Awake();
}

void UserIdField::OnEnable() {
    if (!target.MatchesCurrent()) GameObject().SetActive(false);
}

void UserIdField::Initialize() {
    if (initialized || !target.MatchesCurrent() || !PlayerPromise) return;
    if (cg) cg->SetAlpha(0.0f);
    initialized = true;
    PlayerPromise->Then(this, [this](const plat::Ref<kestrel::sync::ISyncable<Player>>& player) {
        if (player && player->Data()) ShowId(*player->Data());
    });
}

void UserIdField::ShowId(const Player& player) {
    if (!label || !target.MatchesCurrent()) return;
    if (cg) cg->SetAlpha(1.0f);
    id = player.Id.value_or(std::string());
    // A player without an id keeps the label's placeholder.
    if (!id.empty()) {
        // The id is the server's: it is shown as plain text, whatever it holds, and only then broken.
        plat::SetPlainText(*label, id);
        try {
            if (lineBreak > 0) label->SetText(BrokenId(label->Content(), lineBreak));
        } catch (const std::exception& error) {
            kestrel::debug::Log::ErrorFormat("[UserIdField] Unable to add linebreak (error: {0})", error.what());
        }
    }
    if (autoEnable && !GameObject().ActiveSelf()) GameObject().SetActive(true);
}

void UserIdField::CopyToClipboard() {
    if (!id.empty()) plat::SetClipboardText(id);
    if (!Lang) return;
    try {
        ToastPlugin::ToastHelper::ShowToast(Lang->Get("Copied"), false);
    } catch (const std::exception& error) {
        // The copy stands whether or not the toast can say so.
        kestrel::debug::Log::Debug(std::string("[UserIdField] No toast for the copy: ") + error.what());
    }
}

}  // namespace Harrowdel
