/*
 * Loads two dialogs strictly one after the other; one that is not to be loaded counts as done.
 */
#include "game/app/meta/dialog_startup_event.h"

namespace Harrowdel {

plat::Ref<plat::Promise<>> DialogStartup::LoadDialog(IDialog* dialog, bool meetsRequirements) {
    if (dialog && meetsRequirements) return dialog->LoadDialog(true);
    // One resolved promise is made on first need and shared by later calls that load nothing.
    if (!cachedSuccessPromise) {
        cachedSuccessPromise = plat::MakePromise<>();
        cachedSuccessPromise->Resolve();
    }
    return cachedSuccessPromise;
}

bool DialogStartup::IsNormalProgressAtLeast(int value) const {
    return player && player->Data() && player->Data()->progression.GetTotalProgress(ProgressionMode::Normal) > value;
}

plat::Routine DialogStartup::DoMetaStart() {
    // An unbound box is passed as null and does not hold up the second load.
    co_await LoadDialog(diceBox ? diceBox.Get().Get() : nullptr, true);
    co_await LoadDialog(prelevelDialog ? prelevelDialog.Get().Get() : nullptr, true);
}

}  // namespace Harrowdel
