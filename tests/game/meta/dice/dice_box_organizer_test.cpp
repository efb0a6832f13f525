// The dice box's order and layout: the preset keys and their reversal, the stages of the sort, and the grid of
// three with the divider between the owned dice and the others.
#include <gtest/gtest.h>

#include "game/meta/dice/box/dice_box_item.h"
#include "game/meta/dice/box/dice_box_organizer.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"

namespace Harrowdel {
namespace {

using M = DiceSortingMode;

TEST(DiceSortingKeys, PresetsAndTheirReversal) {
    struct Case {
        DiceSortingPreset preset;
        bool invert;
        // Each key is a mode and a flag that is true for ascending order: {Element, true} puts
        // element 1 before 2, {Power, false} puts the strongest first.
        DiceSortingKeys keys;
    };
    // A preset leads with its own mode and adds the other two as tie-breakers. The natural
    // directions are the same in each preset, element rising and evolution and power falling, and
    // reversal flips all three flags but not their order. The value 7 has no keys and gives an
    // empty list.
    const Case cases[] = {
        {DiceSortingPreset::Element, false, {{M::Element, true}, {M::Evolution, false}, {M::Power, false}}},
        {DiceSortingPreset::Element, true, {{M::Element, false}, {M::Evolution, true}, {M::Power, true}}},
        {DiceSortingPreset::Power, false, {{M::Power, false}, {M::Element, true}, {M::Evolution, false}}},
        {DiceSortingPreset::Evolution, false, {{M::Evolution, false}, {M::Element, true}, {M::Power, false}}},
        {DiceSortingPreset::Evolution, true, {{M::Evolution, true}, {M::Element, false}, {M::Power, true}}},
        {static_cast<DiceSortingPreset>(7), false, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PresetSortingKeys(c.preset, c.invert), c.keys) << static_cast<int>(c.preset) << " " << c.invert;
    // The second Level key is dropped although its direction differs: dice that tie on a mode in
    // one direction tie in the other too, so it could never decide anything.
    EXPECT_EQ(WithoutRepeatedModes({{M::Level, true}, {M::Power, false}, {M::Level, false}}),
              (DiceSortingKeys{{M::Level, true}, {M::Power, false}}))
        << "the first key of a mode wins";
}

TEST(DiceSortingKeys, TheSortPutsAllowedFirstThenEachKeyThenTheLargerName) {
    // The arguments are allowed, element, evolution, power and name hash, in that order. Three
    // plain ints in a row are easily swapped.
    auto v = [](bool allowed, int element, int evolution, int power, std::int32_t hash) {
        DiceSortValues values;
        values.allowed = allowed;
        values.element = element;
        values.evolution = evolution;
        values.power = power;
        values.nameHash = hash;
        return values;
    };
    // Die 2 would lead its element with the highest evolution and power, so its last place can
    // only come from being rejected. Dice 1 and 4 are equal in each key and differ in the hash
    // alone.
    const std::vector<DiceSortValues> dice = {
        v(true, 2, 1, 50, 10),   // 0: water
        v(true, 1, 1, 30, 20),   // 1: fire, low
        v(false, 1, 5, 99, 30),  // 2: fire, but the level rejects it
        v(true, 1, 3, 30, 40),   // 3: fire, evolved
        v(true, 1, 1, 30, -5),   // 4: like 1 but a smaller hash
    };
    const DiceSortingKeys element = PresetSortingKeys(DiceSortingPreset::Element, false);
    // Fire (1) comes before water (2). Within fire, evolution 3 puts die 3 first, and then 20
    // beats -5, so 1 comes before 4.
    EXPECT_EQ(SortedOrder(dice, element), (std::vector<std::size_t>{3, 1, 4, 0, 2}));
    // Reversed, every key flips, but the rejected die still comes last and ties still go to the larger hash.
    EXPECT_EQ(SortedOrder(dice, PresetSortingKeys(DiceSortingPreset::Element, true)),
              (std::vector<std::size_t>{0, 1, 4, 3, 2}));
    // Die 0 leads with 50. The other allowed dice tie at 30 and on their element, so evolution
    // puts 3 ahead, and the hash again settles 1 and 4.
    EXPECT_EQ(SortedOrder(dice, PresetSortingKeys(DiceSortingPreset::Power, false)),
              (std::vector<std::size_t>{0, 3, 1, 4, 2}));
    EXPECT_NE(DiceNameHash("Griffin"), DiceNameHash("Harpy"));
    // The hash breaks ties, so it has to be the same on each call or equal dice would change
    // places between sorts.
    EXPECT_EQ(DiceNameHash("Griffin"), DiceNameHash("Griffin"));
}

TEST(DiceBoxArgs, ChainsAndThePresetDropsExplicitKeys) {
    DiceBoxArgs args = DiceBoxArgs::Create(DiceBoxMode::Select, nullptr);
    EXPECT_TRUE(args.Positioner) << "a null positioner stands for the map's team";
    // Both forms of AddSorting append, the single key and the list, so the order of the calls is
    // the order of the keys.
    args.SetSelectedDice("Orc").AddSorting(M::Level, true).AddSorting({{M::Power, false}});
    ASSERT_TRUE(args.Sorting);
    EXPECT_EQ(*args.Sorting, (DiceSortingKeys{{M::Level, true}, {M::Power, false}}));
    // Explicit keys and a preset exclude each other: setting the preset empties Sorting, so
    // whichever was set last counts.
    args.SetSortingPreset(DiceSortingPreset::Power);
    EXPECT_FALSE(args.Sorting);
    EXPECT_EQ(args.SortingPreset, DiceSortingPreset::Power);
    // The function answers true for the dice to shut out, not for those to let in. It feeds
    // IsExcluded and leaves Restriction unset, and it does not clear a selected die of the same
    // name.
    args.SetRestrictions([](const std::string& name) { return name == "Orc"; });
    EXPECT_FALSE(args.Restriction);
    EXPECT_TRUE(args.IsExcluded("Orc"));
    EXPECT_EQ(args.SelectedDiceName, "Orc");
}

class OrganizerTest : public ::testing::Test {
  protected:
    OrganizerTest() {
        engine.Scenes().Register("test", [](plat::Scene&) {});
        engine.Scenes().LoadScene("test");
        engine.Frame();
        auto content = plat::GameObject::CreateUi("Box");
        organizer = content->AddComponent<DiceBoxOrganizer>();
        auto line = plat::GameObject::CreateUi("Divider", &content->Transform());
        divider = plat::Ref<plat::RectTransform>(dynamic_cast<plat::RectTransform*>(&line->Transform()));
        divider->SetSizeDelta({0, 50});
        organizer->divider = divider;
        // The spacings all differ, so a padding used in the wrong place shows up in the expected
        // numbers.
        organizer->topPadding = 10;
        organizer->bottomPadding = 5;
        organizer->leftPadding = 4;
        organizer->columnSpacing = 2;
        organizer->rowSpacing = 3;
    }
    plat::Ref<DiceBoxItem> Card(const std::string& name, bool locked) {
        auto object = plat::GameObject::CreateUi(name, &organizer->GameObject().Transform());
        dynamic_cast<plat::RectTransform&>(object->Transform()).SetSizeDelta({100, 200});
        auto card = object->AddComponent<DiceBoxItem>();
        card->SetDiceNameKey(name);
        card->SetLocked(locked);
        organizer->Add(card);
        return card;
    }
    // Positions are measured from the top with y falling, so the first row is at -10 and lower
    // rows are more negative.
    glm::vec2 Position(const plat::Ref<DiceBoxItem>& card) {
        return dynamic_cast<plat::RectTransform&>(card->GameObject().Transform()).AnchoredPosition();
    }
    float Height() { return dynamic_cast<plat::RectTransform&>(organizer->GameObject().Transform()).SizeDelta().y; }

    // Members are destroyed in reverse order, so declared first the engine outlives the references
    // to its objects below.
    plat::Engine engine;
    plat::Ref<DiceBoxOrganizer> organizer;
    plat::Ref<plat::RectTransform> divider;
};

TEST_F(OrganizerTest, SevenOwnedDiceMakeRowsOfThreeThreeAndOneAboveTheDivider) {
    std::vector<plat::Ref<DiceBoxItem>> owned;
    for (int i = 0; i < 7; ++i) owned.push_back(Card("Owned" + std::to_string(i), false));
    auto locked = Card("Locked", true);
    // Cards are 200 high with 3 between rows and start at the padding of 10, so the rows lie at
    // 10, 213 and 416.
    organizer->Refresh(true);
    std::map<float, int> rows;
    // Floats serve as map keys here because the sums are whole numbers, which a float holds
    // exactly.
    for (const auto& card : owned) ++rows[-Position(card).y];
    EXPECT_EQ(rows, (std::map<float, int>{{10.0f, 3}, {213.0f, 3}, {416.0f, 1}}));
    EXPECT_TRUE(divider->GameObject().ActiveSelf());
    // The last owned row ends at 416 + 200 = 616, and the divider follows without a row gap.
    EXPECT_FLOAT_EQ(divider->AnchoredPosition().y, -616.0f);
    // The divider is 50 high, so the others begin at 616 + 50 = 666, again in the first column at
    // the left padding.
    EXPECT_FLOAT_EQ(Position(locked).y, -666.0f);
    EXPECT_FLOAT_EQ(Position(locked).x, 4.0f);
    // 666 + 200 for the last row, plus the bottom padding of 5.
    EXPECT_FLOAT_EQ(Height(), 871.0f);
}

TEST_F(OrganizerTest, TheDividerSitsAtTheTopWithoutOwnedDiceAndGoesWhenAllAreOwned) {
    auto first = Card("A", true);
    organizer->Refresh(true);
    EXPECT_TRUE(divider->GameObject().ActiveSelf());
    // Without owned dice the divider takes the place of the first row, right below the top
    // padding.
    EXPECT_FLOAT_EQ(divider->AnchoredPosition().y, -10.0f);
    first->SetLocked(false);
    organizer->Refresh(true);
    EXPECT_FALSE(divider->GameObject().ActiveSelf());
    // 10 + 200 + 5: a hidden divider takes up no height.
    EXPECT_FLOAT_EQ(Height(), 215.0f);
}

TEST_F(OrganizerTest, ASecondTapOnAPresetReversesAndAnotherStartsNatural) {
    Card("A", false);
    // The second argument forces the natural order. Without it, choosing the current preset again
    // flips the order.
    organizer->SetSortingPreset(DiceSortingPreset::Element, true);
    EXPECT_FALSE(organizer->InvertOrder());
    organizer->SetSortingPreset(DiceSortingPreset::Element, false);
    EXPECT_TRUE(organizer->InvertOrder());
    // The organizer's keys themselves are reversed, not only its flag, so what reads Sorting()
    // sees the order in effect.
    EXPECT_EQ(organizer->Sorting(), PresetSortingKeys(DiceSortingPreset::Element, true));
    // A change of preset drops the reversal, so the state never carries over from one preset to
    // another.
    organizer->SetSortingPreset(DiceSortingPreset::Power, false);
    EXPECT_FALSE(organizer->InvertOrder());
    // An opening forces the natural order even on the same preset.
    organizer->SetSortingPreset(DiceSortingPreset::Power, true);
    EXPECT_FALSE(organizer->InvertOrder());
    organizer->SetSortingParams({});
    organizer->Refresh(true);
    EXPECT_EQ(organizer->Sorting(), FallbackSortingKeys()) << "no keys: the fallback ones";
}

}  // namespace
}  // namespace Harrowdel
