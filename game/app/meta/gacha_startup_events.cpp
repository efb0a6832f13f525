#include "game/app/meta/gacha_startup_events.h"

namespace Harrowdel {

plat::Routine ShardOfferStartup::DoMetaStart() {
    if (!shardShop || !player || !player->Data()) co_return;
    // The shop is ready once the server time, its settings and the dice catalogue are in. The start-up does not wait
    // for it: a catalogue that never arrives must not hold the map. The offers are drawn as soon as it is ready.
    plat::Ref<IShardShopService> shop(shardShop.Get());
    plat::Ref<kestrel::sync::ISyncable<Player>> record(player.Get());
    if (shop->Ready()->IsResolved()) {
        shop->Refresh(*record->Data(), false);
        co_return;
    }
    shop->Ready()->Then(this, [shop, record] {
        if (record->Data()) shop->Refresh(*record->Data(), false);
    });
    co_return;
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
