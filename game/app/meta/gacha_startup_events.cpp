#include "game/app/meta/gacha_startup_events.h"

namespace Harrowdel {

plat::Routine ShardOfferStartup::DoMetaStart() {
    if (!shardShop || !player || !player->Data()) co_return;
    StartIssueTracking("ShardShopReady");
    co_await shardShop->Ready();
    StopIssueTracking();
    if (shardShop->Ready()->IsResolved()) shardShop->Refresh(*player->Data(), false);
}

plat::Routine GachaRewardStartup::DoMetaStart() {
    if (!player || !player->Data() || !player->Data()->lastGachaOutput.isPending) co_return;
    const Player::GachaOutput output = player->Data()->lastGachaOutput;
    // The roll was granted when it was paid; the dialog only shows it.
    if (resultsDialog) co_await resultsDialog->DirectOpen(output);
    player->Data()->lastGachaOutput.isPending = false;
    player->Save(nullptr);
}

}  // namespace Harrowdel
