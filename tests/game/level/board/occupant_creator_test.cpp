// Which template an occupant is made from and which replace group it gets, and the drawing orders the sorter
// hands out: kinds reserve 20 orders each, later occupants of a kind reuse its start, and a lift to the front is
// undone exactly.
#include <gtest/gtest.h>

#include "game/level/board/occupant_creator.h"
#include "platform/world/sprite_renderer.h"
#include "tests/game/level/board/board_fixture.h"
#include "tests/support/assert_filled.h"

namespace Harrowdel::testing {
namespace {

// Builds occupants in code from a settings object and a few sprite renderers, so that no template
// has to be loaded. Two of the tests pass plain values to the creator's static choices; the third
// sends such occupants through one sorter and reads the orders back from their renderers. The
// sorter carries its reservations from one Sort to the next, so the numbers expected there hold
// only for that sequence of calls.
class OccupantCreatorTest : public BoardFixture {
  protected:
    // An occupant of the kind whose renderers are authored at the given orders.
    plat::Ref<ITileOccupantView> Kind(const std::string& prefab, std::initializer_list<int> orders) {
        auto settings = plat::New<MonsterSettings>();
        // Two calls make two settings objects, so the equal handle is what makes two occupants one
        // kind for the sorter.
        settings->prefab.handle = prefab;
        plat::Ref<ITileOccupantView> occupant(MakeOccupant<ObstacleView>(1, 1, settings));
        for (int order : orders) {
            auto part = plat::GameObject::Create("Part");
            part->Transform().SetParent(&occupant->GameObject().Transform(), false);
            part->AddComponent<plat::SpriteRenderer>()->sortingOrder = order;
        }
        return occupant;
    }
    // Lists the orders in the sequence the parts were attached, so a result can be compared with
    // the authored list position by position.
    static std::vector<int> Orders(const plat::Ref<ITileOccupantView>& occupant) {
        std::vector<int> orders;
        for (const auto& renderer : occupant->GameObject().GetComponentsInChildren<plat::Renderer>(true))
            orders.push_back(renderer->sortingOrder);
        return orders;
    }
};

TEST_F(OccupantCreatorTest, ARunOverrideBeatsThePlacementsViewWhichBeatsAnEpisodeOverride) {
    auto settings = plat::New<MonsterSettings>();
    settings->identity = "goblin_raider";
    OccupantInformation placement;
    OccupantInformation own;
    own.prefabHandle.handle = "templates/level/occupants/goblin_raider";
    own.prefabHandle.resource = std::make_shared<kestrel::io::Resource<kestrel::io::PrefabAsset>>();
    // The placement's own view is given as a handle with a loaded asset behind it; the other
    // placement keeps its defaults and so names no view.
    own.prefabHandle.resource->value = std::make_shared<kestrel::io::PrefabAsset>();

    OccupantOverride episode;
    // The handle carries a suffix after the dot and still matches settings whose identity is plain
    // goblin_raider.
    episode.occupantHandle.handle = "goblin_raider.elite";
    episode.prefabHandle.handle = "templates/episode/goblin";
    OccupantOverride run = episode;
    // Apart from its template, the run's override differs from the episode's in this flag alone,
    // so the flag is what lifts it above the placement's view.
    run.alwaysOverride = true;
    run.prefabHandle.handle = "templates/run/goblin";

    std::optional<OccupantOverride> overrider = OccupantCreator::GetOverrider(*settings, placement, {episode});
    ASSERT_FILLED(overrider);
    EXPECT_EQ(overrider->prefabHandle.handle, "templates/episode/goblin");
    overrider = OccupantCreator::GetOverrider(*settings, own, {episode});
    ASSERT_FILLED(overrider);
    // The placement's view comes back in the prefab field, while the overrides are read through
    // prefabHandle.
    ASSERT_TRUE(overrider->prefab);
    EXPECT_EQ(overrider->prefab->handle, "templates/level/occupants/goblin_raider");
    overrider = OccupantCreator::GetOverrider(*settings, own, {run});
    ASSERT_FILLED(overrider);
    EXPECT_EQ(overrider->prefabHandle.handle, "templates/run/goblin");
    EXPECT_FALSE(OccupantCreator::GetOverrider(*settings, placement, {}));
}

TEST_F(OccupantCreatorTest, AReplaceableOccupantTakesTheNamedGroupOrTheFirst) {
    auto settings = plat::New<ItemSettings>();
    settings->replaceable = true;
    OccupantReplaceGroup first;
    first.name = "chests";
    OccupantReplaceGroup second;
    second.name = "gems";
    const std::vector<OccupantReplaceGroup> groups{first, second};
    OccupantInformation placement;
    std::optional<OccupantReplaceGroup> group = OccupantCreator::ChooseReplaceGroup(*settings, placement, groups);
    ASSERT_FILLED(group);
    EXPECT_EQ(group->name, "chests");
    placement.replaceGroup = "gems";
    group = OccupantCreator::ChooseReplaceGroup(*settings, placement, groups);
    ASSERT_FILLED(group);
    EXPECT_EQ(group->name, "gems");
    // A name that no group has gives no group; there is no fallback to the first.
    placement.replaceGroup = "coins";
    EXPECT_FALSE(OccupantCreator::ChooseReplaceGroup(*settings, placement, groups));
    settings->replaceable = false;
    // An empty name would pick the first group, as above, so the empty result comes from the
    // replaceable flag alone.
    placement.replaceGroup.clear();
    EXPECT_FALSE(OccupantCreator::ChooseReplaceGroup(*settings, placement, groups));
}

TEST_F(OccupantCreatorTest, EachKindReservesTwentyOrdersAndAFrontLiftIsUndoneExactly) {
    auto sorter = plat::New<OccupantSorter>();
    plat::Ref<ITileOccupantView> first = Kind("templates/goblin", {0, 1, 2, 3});
    sorter->Sort(first, false);
    EXPECT_EQ(Orders(first), (std::vector<int>{20, 21, 22, 23}));
    // The highest order used so far, 23, plus the 20 reserved makes 43, which is also where the
    // next kind starts.
    EXPECT_EQ(sorter->MaxOrder(), 43);

    plat::Ref<ITileOccupantView> second = Kind("templates/goblin", {0, 1, 2, 3});
    sorter->Sort(second, false);
    // The second goblin starts at 23, where the first one ended, and stays inside the range
    // reserved for the kind.
    EXPECT_EQ(Orders(second), (std::vector<int>{23, 24, 25, 26}));

    plat::Ref<ITileOccupantView> other = Kind("templates/slime", {0});
    sorter->Sort(other, false);
    EXPECT_EQ(Orders(other), (std::vector<int>{43}));

    const std::vector<int> before = Orders(second);
    sorter->BringToFront(second);
    // The bound is taken from the sorter's maximum at this moment, so the check does not depend on
    // the exact size of the lift.
    EXPECT_GT(Orders(second).front(), sorter->MaxOrder() - 20);
    sorter->Return(second);
    EXPECT_EQ(Orders(second), before);
}

}  // namespace
}  // namespace Harrowdel::testing
