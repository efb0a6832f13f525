// The fixture's guild screens: the banner editor over a few parts of each kind.
#include "dialog_fixture.h"

#include "game/guilds/screens/banner_select_dialog.h"

namespace Harrowdel::testing {

void DialogsContext::BindGuildDialogs() {
    auto banners = plat::New<BannerFeature>();
    banners->patterns.list = {
        {"guilds/pattern_chevron", "chevron"}, {"guilds/pattern_pale", "pale"}, {"guilds/pattern_bend", "bend"}};
    const plat::Color ember{0.69f, 0.25f, 0.11f, 1.0f}, tide{0.34f, 0.56f, 0.8f, 1.0f}, gold{0.89f, 0.68f, 0.0f, 1.0f};
    banners->primaryColors.list = {{ember, "ember"}, {tide, "tide"}, {gold, "gold"}};
    banners->secondaryColors.list = {{gold, "gold"}, {tide, "tide"}, {ember, "ember"}};
    banners->iconColors.list = {{tide, "tide"}, {gold, "gold"}, {ember, "ember"}};
    banners->icons.list = {{"guilds/icon_tower", "guilds/icon_tower_fill", "tower"},
                           {"guilds/icon_stag", "guilds/icon_stag_fill", "stag"},
                           {"guilds/icon_keys", "guilds/icon_keys_fill", "keys"}};
    auto promise = plat::MakePromise<plat::Ref<IBannerFeature>>();
    promise->Resolve(plat::Ref<IBannerFeature>(banners));
    Injection().Bind<plat::Promise<plat::Ref<IBannerFeature>>>().ToValue(promise);
    dialogs.BindDialog<IBannerSelectDialog, BannerSelectDialog, BannerSelectDialogMediator, BannerSelectDialogProxy>(
        "Dialogs/Guilds/BannerSelectDialog");
}

}  // namespace Harrowdel::testing
