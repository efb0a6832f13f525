#include "game/level/dialogs/level_end_dialogs.h"

#include "platform/core/reflect.h"
#include "platform/ui/selectable.h"

namespace Harrowdel {

PLAT_REGISTER(LevelEndDialog, Dialog, exit);
PLAT_REGISTER(LevelWinDialog, LevelEndDialog);
PLAT_REGISTER(LevelFailDialog, LevelEndDialog, retry);
PLAT_REGISTER(LevelWinDialogMediator, plat::Component);
PLAT_REGISTER(LevelFailDialogMediator, plat::Component);

void LevelEndDialogMediatorCore::LeaveLevel(bool win) {
    const auto& selected = MetaRecorder->SelectedLevel();
    plat::Ref<LevelMeta> level = selected ? selected->levelMeta : plat::Ref<LevelMeta>();
    // The ender went on to the next level only for a last stage; a won stage with a next one continues here.
    if (win && level && !level->StoreProgress()) {
        MetaRecorder->SelectNextLevel();
        Start->Dispatch();
        return;
    }
    MetaRecorder->SetIsEnteringLevel(false);
    LevelLoader->Load("LoadingScreen", false);
}

void LevelFailDialogMediator::OnRegister() {
    LevelEndDialogMediator::OnRegister();
    if (view->retry)
        view->retry->onClick.AddListener(this, [this] {
            if (IsClosing()) return;
            Close(std::function<void()>([this] { Restart->Dispatch(); }));
        });
}

}  // namespace Harrowdel
