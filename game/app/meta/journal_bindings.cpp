#include "game/app/meta/meta_context.h"
#include "game/quests/journal/campfire_dialog.h"
#include "game/quests/journal/journal_dialog.h"

namespace Harrowdel {

// The journal's button on the main menu, its dialog and the campfire reader it opens.
void MetaContext::BindJournal() {
    dialogBinder.BindDialog<IJournalDialog, JournalDialog, JournalDialogMediator, JournalDialogProxy>(
        "Dialogs/Meta/JournalDialog");
    dialogBinder.BindDialog<ICampfireDialog, CampfireDialog, CampfireDialogMediator, CampfireDialogProxy>(
        "Dialogs/Meta/CampfireDialog");
    BindFromHierarchy<IJournalButton, JournalButton>(nullptr, true);
    Mediation().Bind<JournalButton>().To<JournalButtonMediator>();
}

}  // namespace Harrowdel
