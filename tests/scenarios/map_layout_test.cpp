// The map laid out on screens of other shapes than the 9:16 it is drawn for, a tall phone's (also with a notch) and a
// squat tablet's: the page's name clears the controls around it, every level button stands on its node, inside the
// strip between the top bar and the menu, and the player's marker stands on the open level.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "game/meta/map/level_button.h"
#include "game/meta/map/map_nodes.h"
#include "game/meta/map/map_view.h"
#include "game/meta/map/page_content.h"
#include "game/meta/map/page_path.h"
#include "game/meta/map/player_marker.h"
#include "game/meta/modes/map_mode_toggle.h"
#include "platform/render/image.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_text.h"
#include "tests/scenarios/scenario_game.h"
#include "tools/drive/level_verbs.h"

namespace Harrowdel {
namespace {

struct Box {
    glm::vec2 min{1e9f}, max{-1e9f};
    void Add(glm::vec2 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    glm::vec2 Centre() const { return (min + max) * 0.5f; }
    bool Overlaps(const Box& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
    bool Holds(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

std::string Describe(const Box& box) {
    return fmt::format("[{:.0f},{:.0f} .. {:.0f},{:.0f}]", box.min.x, box.min.y, box.max.x, box.max.y);
}

// A screen's size, and the edges a notch and a home bar keep free (left, bottom, right, top).
struct Screen {
    glm::ivec2 size;
    glm::vec4 insets{0.0f};
};

class MapLayout : public ScenarioGame, public ::testing::WithParamInterface<Screen> {
  protected:
    MapLayout() : ScenarioGame("map-layout", "en", "", GetParam().size, GetParam().insets) {}

    // Where a rect shows on the screen, y up.
    static Box OnScreen(const plat::GameObject& object) {
        const auto& rect = dynamic_cast<const plat::RectTransform&>(object.Transform());
        const plat::Canvas* canvas = plat::Canvas::Of(object);
        Box box;
        for (const glm::vec3& corner : rect.WorldCorners()) box.Add(canvas->CanvasToScreen(glm::vec2(corner)));
        return box;
    }
    Box Named(const std::string& path) {
        plat::Ref<plat::GameObject> object = Scenes().Find(path);
        EXPECT_TRUE(object) << path;
        return object ? OnScreen(*object) : Box{};
    }
    // The page's name as its letters stand: its text is centred on a rect wider than the name.
    Box TitleLetters() {
        const MapView::PageEntry* page = Map()->ActivePage();
        if (!page || !page->content) return {};
        for (const plat::Ref<PageMarker>& marker : page->content->markers) {
            auto* title = dynamic_cast<TextPageElement*>(marker ? marker->Element() : nullptr);
            if (!title || !title->label || !title->GameObject().ActiveInHierarchy()) continue;
            const Box rect = OnScreen(title->GameObject());
            const plat::Canvas* canvas = plat::Canvas::Of(title->GameObject());
            const glm::vec3 centre = title->Transform().Position();
            const float half = title->label->PreferredWidth() * 0.5f * std::abs(title->Transform().LossyScale().x);
            Box letters;
            letters.Add({canvas->CanvasToScreen(glm::vec2(centre.x - half, centre.y)).x, rect.min.y});
            letters.Add({canvas->CanvasToScreen(glm::vec2(centre.x + half, centre.y)).x, rect.max.y});
            return letters;
        }
        return {};
    }

    // The round medal of the mode toggle that shows, and the tag of its lock under it, keep off the level buttons and
    // the gear.
    void CheckModeToggle(const MapView::PageEntry& page) {
        for (const char* name : {"HardModeToggle", "NormalModeToggle"}) {
            plat::Ref<plat::GameObject> toggle = Scenes().Find(fmt::format("Map/SafeArea/{}", name));
            plat::Ref<MapModeToggle> view = toggle ? toggle->GetComponent<MapModeToggle>() : nullptr;
            if (!view || !toggle->ActiveInHierarchy() || !view->IsVisible()) continue;
            SCOPED_TRACE(name);
            const Box medal = Named(fmt::format("Map/SafeArea/{}/Icon", name));
            plat::Ref<plat::GameObject> tag = Scenes().Find(fmt::format("Map/SafeArea/{}/Lock/Plate", name));
            const bool locked = tag && tag->ActiveInHierarchy();
            const Box gear = Named("Meta/SafeArea/Options");
            EXPECT_GE(glm::distance(medal.Centre(), gear.Centre()),
                      (medal.max.x - medal.min.x + gear.max.x - gear.min.x) / 2)
                << "the toggle " << Describe(medal) << " runs into the gear";
            for (const plat::Ref<LevelButton>& button : page.instance->GetComponentsInChildren<LevelButton>()) {
                if (!button->GameObject().ActiveInHierarchy()) continue;
                const Box disc = OnScreen(button->GameObject());
                const float apart = (medal.max.x - medal.min.x + disc.max.x - disc.min.x) / 2;
                EXPECT_GE(glm::distance(medal.Centre(), disc.Centre()), apart)
                    << "the toggle " << Describe(medal) << " covers the level button " << Describe(disc);
                if (locked)
                    EXPECT_FALSE(OnScreen(*tag).Overlaps(disc)) << "the lock's tag " << Describe(OnScreen(*tag))
                                                                << " covers the level button " << Describe(disc);
            }
        }
    }

    // The page's layout rules, on the page in front.
    void CheckPage(const std::string& what) {
        SCOPED_TRACE(what);
        const glm::vec2 screen = glm::vec2(window_);
        const Box gear = Named("Meta/SafeArea/Options");
        const Box resources = Named("Meta/SafeArea/Resources");
        const Box menu = Named("Meta/SafeArea/Menu");
        const Box xp = Named("Meta/SafeArea/Resources/Xp/Contents/Track");

        const Box title = TitleLetters();
        ASSERT_LT(title.min.x, title.max.x) << "the page shows its name";
        EXPECT_FALSE(title.Overlaps(gear))
            << "the name " << Describe(title) << " runs into the gear " << Describe(gear);
        EXPECT_FALSE(title.Overlaps(xp)) << "the name " << Describe(title) << " runs into the experience bar";
        EXPECT_LT(title.Centre().y, resources.min.y) << "the name stands under the resource bar";
        EXPECT_TRUE(title.min.x >= 0.0f && title.max.x <= screen.x && title.max.y <= screen.y)
            << "the name " << Describe(title) << " is cut off";
        EXPECT_FALSE(gear.Overlaps(resources)) << "the gear " << Describe(gear) << " covers the resource bar";

        const MapView::PageEntry* page = Map()->ActivePage();
        ASSERT_TRUE(page && page->path && page->instance);
        std::vector<Box> nodes;
        for (const plat::Ref<LevelNode>& node : page->path->levelNodes) nodes.push_back(OnScreen(node->GameObject()));
        int buttons = 0;
        for (const plat::Ref<LevelButton>& button : page->instance->GetComponentsInChildren<LevelButton>()) {
            if (!button->GameObject().ActiveInHierarchy()) continue;
            ++buttons;
            const glm::vec2 at = OnScreen(button->GameObject()).Centre();
            const auto on = std::find_if(nodes.begin(), nodes.end(), [&](const Box& node) { return node.Holds(at); });
            ASSERT_NE(on, nodes.end()) << "a level button at " << at.x << "," << at.y << " stands on no node";
            const std::string number = fmt::format("level {}", on - nodes.begin() + 1);
            EXPECT_NEAR(at.x, on->Centre().x, 2.0f) << number;
            EXPECT_NEAR(at.y, on->Centre().y, 2.0f) << number;
            if (button->lockedLevelNumber && button->lockedLevelNumber->GameObject().ActiveInHierarchy())
                EXPECT_TRUE(on->Holds(OnScreen(button->lockedLevelNumber->GameObject()).Centre()))
                    << "the locked number of " << number << " is off its node";
            // Within reach: between the top bar and the menu, and across the screen.
            EXPECT_GT(on->min.y, menu.max.y) << number << " " << Describe(*on) << " lies under the menu";
            EXPECT_LT(on->Centre().y, resources.min.y) << number << " lies under the top bar";
            EXPECT_TRUE(on->min.x >= 0.0f && on->max.x <= screen.x) << number << " " << Describe(*on) << " is cut off";
        }
        EXPECT_EQ(buttons, static_cast<int>(nodes.size())) << "a button for every level";
        CheckModeToggle(*page);

        if (plat::Transform* open = page->path->GetOpenNodeTransform()) {
            ASSERT_TRUE(Map()->PlayerMarker());
            auto* marker = dynamic_cast<PlayerMarker*>(Map()->PlayerMarker());
            ASSERT_TRUE(marker && marker->GameObject().ActiveInHierarchy());
            const Box node = OnScreen(open->GameObject());
            const glm::vec2 stands = OnScreen(marker->GameObject()).Centre();
            EXPECT_TRUE(stands.x > node.min.x && stands.x < node.max.x && stands.y > node.Centre().y)
                << "the marker at " << stands.x << "," << stands.y << " is off the open level " << Describe(node);
        }
    }
};

// A returning player with eight levels won, on the forest ruin's page; then with the first twenty won: the fen's page
// with its open level and nine locked ones, the next page all locked, and the forest ruin's page of the hard map, which
// is the normal one mirrored.
TEST_P(MapLayout, NamesButtonsAndMarkerKeepTheirPlaces) {
    ASSERT_EQ(Drive::ReturnWithProgress(*host_, *driver_, ProgressionMode::Normal, 8), "") << out_.str();
    SettleOnMap();
    ASSERT_NO_FATAL_FAILURE(CheckPage("the forest ruin, its last level at the top left under the locked hard map"));
    ASSERT_EQ(Drive::ReturnWithProgress(*host_, *driver_, ProgressionMode::Normal, 20), "") << out_.str();
    SettleOnMap();
    Shot(fmt::format("map-layout-{}x{}", window_.x, window_.y));
    ASSERT_NO_FATAL_FAILURE(CheckPage("the fen"));
    ASSERT_EQ(Play("tap Map/SafeArea/NextPage\nframes 120\n"), 0) << out_.str();
    ASSERT_NO_FATAL_FAILURE(CheckPage("the page ahead, all locked"));
    ASSERT_EQ(Drive::ReturnWithProgress(*host_, *driver_, ProgressionMode::Hard, 0), "") << out_.str();
    SettleOnMap();
    ASSERT_NO_FATAL_FAILURE(CheckPage("the hard map's first page"));
}

// A returning player's start from the splash: the very first frame that shows the map has its bars where they stay,
// the menu across the screen's width, and the map takes taps soon after it shows, once the menu's entrance has run.
TEST_P(MapLayout, TheMapShowsItsBarsInPlaceFromItsFirstFrameAndSoonTakesTaps) {
    ASSERT_EQ(Drive::ReturnWithProgress(*host_, *driver_, ProgressionMode::Normal, 3), "") << out_.str();
    SettleOnMap();
    const Box settledMenu = Named("Meta/SafeArea/Menu");
    const Box settledResources = Named("Meta/SafeArea/Resources");
    const Box settledGear = Named("Meta/SafeArea/Options");
    const std::string before = (folder_ / "first-game.png").string();
    ASSERT_EQ(Play("screenshot " + before + "\n"), 0) << out_.str();
    Relaunch();
    ASSERT_EQ(Play("wait Login/Play\ntap Login/Play\n"), 0) << out_.str();
    auto shown = [this] {
        plat::Ref<plat::GameObject> menu = Scenes().Find("Meta/SafeArea/Menu");
        return menu && menu->ActiveInHierarchy();
    };
    // The scene comes in at the end of a frame; the next one is the first to draw it.
    ASSERT_TRUE(Until(shown, 3000)) << out_.str();
    driver_->Frame();
    const float shownAt = host_->Engine().Time().UnscaledTime();
    auto near = [](const Box& a, const Box& b) {
        return glm::all(glm::lessThan(glm::abs(a.min - b.min), glm::vec2(1.5f))) &&
               glm::all(glm::lessThan(glm::abs(a.max - b.max), glm::vec2(1.5f)));
    };
    const Box menu = Named("Meta/SafeArea/Menu");
    EXPECT_TRUE(near(menu, settledMenu)) << "the menu shows at " << Describe(menu) << ", not at "
                                         << Describe(settledMenu);
    const Box resources = Named("Meta/SafeArea/Resources");
    EXPECT_TRUE(near(resources, settledResources))
        << "the top bar shows at " << Describe(resources) << ", not at " << Describe(settledResources);
    const Box gear = Named("Meta/SafeArea/Options");
    EXPECT_TRUE(near(gear, settledGear)) << "the gear shows at " << Describe(gear) << ", not at "
                                         << Describe(settledGear);

    ASSERT_TRUE(Until([this] { return Map() && Map()->CanOpenLevel(); }, 3000)) << out_.str();
    const float waited = host_->Engine().Time().UnscaledTime() - shownAt;
    EXPECT_LT(waited, 1.0f) << "the map took no taps for " << waited << " s after it showed";

    // The second game in this process draws its top bar as the first did, not in black from textures of the first
    // game's graphics context.
    const std::string after = (folder_ / "second-game.png").string();
    ASSERT_EQ(Play("frames 60\nscreenshot " + after + "\n"), 0) << out_.str();
    auto darkShare = [&settledResources](const std::string& file) {
        const plat::render::Image image = plat::render::Image::LoadPng(file);
        int dark = 0, all = 0;
        for (int y = static_cast<int>(settledResources.min.y); y < static_cast<int>(settledResources.max.y); ++y)
            for (int x = static_cast<int>(settledResources.min.x); x < static_cast<int>(settledResources.max.x); ++x) {
                if (x < 0 || x >= image.Width() || y < 0 || y >= image.Height()) continue;
                const plat::render::Color32 p = image.Pixel(x, image.Height() - 1 - y);
                ++all;
                if (p.x + p.y + p.z < 30) ++dark;
            }
        return all ? static_cast<float>(dark) / static_cast<float>(all) : 1.0f;
    };
    const float first = darkShare(before), second = darkShare(after);
    EXPECT_LT(second, first + 0.05f) << "the top bar is black in " << second * 100.0f << "% of its area after a "
                                     << "relaunch, " << first * 100.0f << "% before";
    std::filesystem::remove(before);
    std::filesystem::remove(after);
}

// On a screen squatter than the page, the page stands whole in the middle and the map goes on beside it, softened:
// the bands at its sides are about as light as the page, not the night's dark. The first-time map's page too, which
// a new player meets after the first level.
TEST_P(MapLayout, TheSidesOfASquatScreenContinueThePage) {
    if (window_.x * 16 <= window_.y * 9) GTEST_SKIP() << "the page fills the width";
    // A new player first, then the same player come back later.
    for (const bool firstTime : {true, false}) {
        if (firstTime) {
            ASSERT_EQ(Play(FirstWinScript(language_)), 0) << out_.str();
        } else {
            ASSERT_EQ(Drive::ReturnWithProgress(*host_, *driver_, ProgressionMode::Normal, 3), "") << out_.str();
        }
        SettleOnMap();
        const std::string what = firstTime ? "the first-time map" : "the map";
        const std::filesystem::path file = folder_ / (firstTime ? "squat-sides-first.png" : "squat-sides.png");
        ASSERT_EQ(Play("screenshot " + file.string() + "\n"), 0) << out_.str();
        const plat::render::Image shot = plat::render::Image::LoadPng(file.string());
        // The mean of the channels over the rows from 35 % to 65 % of the height, between the columns given in
        // hundredths of the width.
        auto brightness = [&shot](int from, int to) {
            double sum = 0.0;
            int count = 0;
            for (int y = shot.Height() * 35 / 100; y < shot.Height() * 65 / 100; ++y)
                for (int x = shot.Width() * from / 100; x < shot.Width() * to / 100; ++x) {
                    const auto pixel = shot.Pixel(x, y);
                    sum += (pixel.x + pixel.y + pixel.z) / 3.0;
                    ++count;
                }
            return count ? sum / count : 0.0;
        };
        const double page = brightness(30, 70), left = brightness(0, 5), right = brightness(95, 100);
        ASSERT_GT(page, 20.0) << what << " is drawn";
        EXPECT_GT(left, 0.6 * page) << what << ": left " << left << " beside a page of " << page;
        EXPECT_GT(right, 0.6 * page) << what << ": right " << right << " beside a page of " << page;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, MapLayout,
                         ::testing::Values(Screen{{540, 960}}, Screen{{450, 975}}, Screen{{540, 1260}},
                                           Screen{{768, 1024}}, Screen{{540, 1260}, {0.0f, 20.0f, 0.0f, 40.0f}},
                                           Screen{{450, 975}, {0.0f, 34.0f, 0.0f, 44.0f}}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return fmt::format("W{}x{}{}", info.param.size.x, info.param.size.y,
                                                info.param.insets.w > 0.0f ? "Notched" : "");
                         });

}  // namespace
}  // namespace Harrowdel
