// The fixture's journal: the edition's nine story pages, of which a player at the fifth map page has found five and
// read two, the journal dialog and the campfire reader.
#include "dialog_fixture.h"

#include "game/player/sync/syncable.h"
#include "game/quests/journal/campfire_dialog.h"
#include "game/quests/journal/journal_dialog.h"
#include "game/quests/journal/journal_service.h"

namespace Harrowdel::testing {

void DialogsContext::BindJournalDialogs() {
    auto feature = plat::New<JournalFeature>();
    for (int page = 0; page < 9; ++page) feature->storyPages.push_back({1 + 5 * page, page});
    auto record = plat::New<kestrel::sync::Syncable<Player>>();
    auto player = std::make_shared<Player>();
    player->lastFoundStoryPage = 4;
    player->lastReadStoryPage = 1;
    record->Initialize(player);
    auto players = plat::MakePromise<plat::Ref<kestrel::sync::ISyncable<Player>>>();
    auto features = plat::MakePromise<plat::Ref<IJournalFeature>>();
    auto journal = plat::New<JournalService>(plat::Ref<ILang>(lang), players, features);
    players->Resolve(plat::Ref<kestrel::sync::ISyncable<Player>>(record));
    features->Resolve(plat::Ref<IJournalFeature>(feature));
    Injection().Bind<IJournalService>().ToValue(plat::Ref<IJournalService>(journal));
    dialogs.BindDialog<IJournalDialog, JournalDialog, JournalDialogMediator, JournalDialogProxy>(
        "Dialogs/Meta/JournalDialog");
    dialogs.BindDialog<ICampfireDialog, CampfireDialog, CampfireDialogMediator, CampfireDialogProxy>(
        "Dialogs/Meta/CampfireDialog");
}

}  // namespace Harrowdel::testing
