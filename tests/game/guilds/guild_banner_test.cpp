/*
 * Checks how a banner component turns the five ids of a guild's shield into colours on its four
 * images. Settings builds the lists in which the ids are looked up, GuildWithShield makes a guild
 * that carries them, and BannerView holds a banner whose images sit on child objects. Each test
 * creates the engine before the view, passes the settings and the guild to ShowGuild, and then
 * reads the images back.
 */
#include "game/guilds/screens/guild_banner.h"

#include <gtest/gtest.h>

#include "game/guilds/guild.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/graphic.h"

namespace Harrowdel {
namespace {

plat::Color Rgb(float r, float g, float b) {
    plat::Color c;
    c.r = r;
    c.g = g;
    c.b = b;
    c.a = 1.0f;
    return c;
}

// Two of each part; the second icon has no fill.
plat::Ref<BannerFeature> Settings() {
    auto banners = plat::New<BannerFeature>();
    // The order matters: the first entry of each list is what a blank or unknown id falls back to,
    // so red, yellow and black are the fallback colours expected below.
    banners->patterns.list = {{"guilds/pattern_pale", "pale"}, {"guilds/pattern_bend", "bend"}};
    banners->primaryColors.list = {{Rgb(1, 0, 0), "red"}, {Rgb(0, 0, 1), "blue"}};
    banners->secondaryColors.list = {{Rgb(1, 1, 0), "yellow"}, {Rgb(0, 1, 0), "green"}};
    banners->iconColors.list = {{Rgb(0, 0, 0), "black"}, {Rgb(1, 1, 1), "white"}};
    banners->icons.list = {{"guilds/icon_tower", "guilds/icon_tower_fill", "tower"}, {"guilds/icon_keys", "", "keys"}};
    return banners;
}

struct BannerView {
    plat::Ref<plat::GameObject> object = plat::GameObject::CreateUi("Banner");
    plat::Ref<GuildBanner> banner;

    BannerView() {
        auto image = [&](const char* name) {
            return plat::GameObject::CreateUi(name, &object->Transform())->AddComponent<plat::Image>();
        };
        auto base = image("Base");
        auto pattern = image("Pattern");
        auto fill = image("Fill");
        auto icon = image("Icon");
        banner = object->AddComponent<GuildBanner>();
        // The view is built by hand with no context around it, so the requirement is switched off
        // before the banner is used.
        banner->SetRequiresContext(false);
        banner->bannerBase = base;
        banner->pattern = pattern;
        banner->iconFill = fill;
        banner->iconImage = icon;
    }
};

plat::Ref<IGuild> GuildWithShield(GuildShieldData shield) {
    GuildRecord record;
    record.id = "g1";
    record.shield = std::move(shield);
    return plat::New<Guild>(record);
}

TEST(GuildBannerTest, AGuildsFiveIdsTintTheShieldPatternAndEmblem) {
    plat::Engine engine;
    auto banners = Settings();
    BannerView view;
    // The ids go in as pattern, primary colour, secondary colour, icon, icon colour. Blue
    // therefore lands on the base and the fill, green on the pattern and white on the icon.
    view.banner->ShowGuild(banners.Peek(), GuildWithShield({"bend", "blue", "green", "tower", "white"}).Peek());
    EXPECT_EQ(view.banner->bannerBase->Colour(), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(view.banner->iconFill->Colour(), glm::vec4(0, 0, 1, 1)) << "the roundel takes the primary colour";
    EXPECT_EQ(view.banner->pattern->Colour(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(view.banner->iconImage->Colour(), glm::vec4(1, 1, 1, 1));
    EXPECT_TRUE(view.banner->iconFill->Enabled());
}

TEST(GuildBannerTest, UnknownOrBlankIdsShowEachListsFirstAndAnIconWithoutFillHidesTheRoundel) {
    plat::Engine engine;
    auto banners = Settings();
    BannerView view;
    // Only "keys" is a known id here. The blank and unknown colours resolve to red, yellow and
    // black, while the icon is found but has an empty fill name, which disables the fill image.
    view.banner->ShowGuild(banners.Peek(), GuildWithShield({"", "mauve", "", "keys", "gone"}).Peek());
    EXPECT_EQ(view.banner->bannerBase->Colour(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(view.banner->pattern->Colour(), glm::vec4(1, 1, 0, 1));
    EXPECT_EQ(view.banner->iconImage->Colour(), glm::vec4(0, 0, 0, 1));
    EXPECT_FALSE(view.banner->iconFill->Enabled());
    // Back to an icon with a fill: the roundel returns.
    view.banner->UpdateIcon(banners->GetIcon("tower"));
    EXPECT_TRUE(view.banner->iconFill->Enabled());
}

}  // namespace
}  // namespace Harrowdel
