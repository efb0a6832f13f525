/*
 * Asks the guild service about a kick once chat data has arrived, and holds the start-up while the
 * prompt is open.
 */
#include "game/app/meta/guild_startup_event.h"

namespace Harrowdel {

CloseActionPromise GuildStartup::PromptPromise() {
    return promptDialog->DirectOpen(
        PromptDialogArgs{.title = lang->Get("KickedTitle"), .body = lang->Get("KickedText"), .primary = lang->Ok()});
}

void GuildStartup::PromptAction() {
    // The promise is dropped, as nothing waits for this prompt.
    PromptPromise();
}

plat::Routine GuildStartup::DoMetaStart() {
    ChatStream& chat = socialService->Chat();
    if (!chat.HasDispatched()) co_return;
    if (!guildService->IsKicked(chat.Data(), false, plat::Callback<>(this, &GuildStartup::PromptAction))) co_return;
    co_await PromptPromise();
}

}  // namespace Harrowdel
