// The start-up steps of the Wyrdlot and the shard shop: the day's shard offers are drawn (not saved: the shop saves
// when it shows them), and a roll whose presentation was cut short is shown again, once.
#pragma once

#include "game/app/meta/meta_startup.h"
#include "game/meta/gacha/gacha_dialogs.h"
#include "game/meta/gacha/shard_shop.h"

namespace Harrowdel {

class ShardOfferStartup : public MetaStartupEvent {
  public:
    plat::InjectOptional<IShardShopService> shardShop;
    plat::InjectOptional<kestrel::sync::ISyncable<Player>> player;

  protected:
    plat::Routine DoMetaStart() override;
};

class GachaRewardStartup : public MetaStartupEvent {
  public:
    plat::InjectOptional<IWyrdlotResultsDialog> resultsDialog;
    plat::InjectOptional<kestrel::sync::ISyncable<Player>> player;

  protected:
    plat::Routine DoMetaStart() override;
};

}  // namespace Harrowdel
