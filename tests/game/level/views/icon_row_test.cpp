// The icon row of a bar and the info line beside an occupant: where icons and items go, and which of them show.
#include <gtest/gtest.h>

#include "tests/game/level/views/views_fixture.h"

namespace Harrowdel::testing {
namespace {

// An item with the same width and height, so a test's numbers hold whichever way the line runs.
struct Item : Free<kestrel::engine::EngineComponent>, IInfoItem {
    float size = 1.0f;
    bool clear = false;
    float Width() override { return size; }
    float Height() override { return size; }
    bool Clear() const override { return clear; }
    void LoadResources(kestrel::io::IResourceManager&) override {}
    void Unload() override {}
};

class IconRowTest : public ViewsFixture {
  protected:
    plat::Ref<SimpleHealthbar> Row(int icons, float value) {
        auto object = plat::GameObject::Create("Row");
        // The object is off while the fields are filled in, so the row has its icons, count and
        // value before it first turns on.
        object->SetActive(false);
        auto row = object->AddComponent<SimpleHealthbar>();
        row->fullIcon = "full";
        row->emptyIcon = "empty";
        row->size = 1.0f;
        row->maxIcons = icons;
        row->targetValue = value;
        object->SetActive(true);
        return row;
    }
    plat::Ref<Item> MakeItem(float size, bool clear) {
        auto item = plat::GameObject::Create("Item")->AddComponent<Item>();
        item->size = size;
        item->clear = clear;
        return item;
    }
};

// A value of 0.6 over five icons makes three full ones. With a size of 1 the middle icon stands at
// 0 and the others one unit apart on both sides.
TEST_F(IconRowTest, IconsAreCentredFullThenEmpty) {
    auto row = Row(5, 0.6f);
    std::vector<std::string> sprites;
    std::vector<float> xs;
    for (auto& icon : row->Renderers()) {
        sprites.push_back(icon->sprite);
        xs.push_back(icon->GameObject().Transform().LocalPosition().x);
    }
    EXPECT_EQ(sprites, (std::vector<std::string>{"full", "full", "full", "empty", "empty"}));
    EXPECT_EQ(xs, (std::vector<float>{-2, -1, 0, 1, 2}));

    row->SetMaxIcons(3);  // fewer icons: the others hide and stay listed
    row->Redraw();
    EXPECT_EQ(row->Renderers().size(), 5u);
    EXPECT_FALSE(row->Renderers()[3]->GameObject().ActiveSelf());

    // The range includes both ends and runs in the order asked for, so 2 to 0 gives three icons
    // starting with the one at index 2.
    auto picked = row->GetRenderers(2, 0);
    ASSERT_EQ(picked.size(), 3u);
    EXPECT_TRUE(picked[0] == row->Renderers()[2]);
    // Indices past the end are left out: of 3 to 6 only 3 and 4 exist. Both are hidden by now and
    // are still returned.
    EXPECT_EQ(row->GetRenderers(3, 6).size(), 2u);
}

TEST_F(IconRowTest, TheIconCountStaysBetweenOneAndFifteen) {
    auto row = Row(5, 1.0f);
    for (auto [set, expect] : {std::pair{0, 1}, std::pair{40, 15}, std::pair{7, 7}}) {
        row->SetMaxIcons(set);
        EXPECT_EQ(row->MaxIcons(), expect);
    }
}

// The gap works as a share of the item's size: after the badge the step is 1 - 0.2 = 0.8, and
// after an ordinary ingredient 0.5 - 0.1 = 0.4. The ingredient next to the clear badge is followed
// by its full 0.5, without the overlap.
TEST_F(IconRowTest, AClearItemCancelsANegativeGapBeforeTheNext) {
    auto container = plat::GameObject::Create("Info")->AddComponent<Free<OccupantInfoContainer>>();
    container->spacing = -0.2f;
    container->Add(MakeItem(1.0f, true));
    for (int i = 0; i < 3; ++i) container->Add(MakeItem(0.5f, false));
    container->Layout();
    std::vector<float> xs;
    for (auto& item : container->Items()) xs.push_back(item->GameObject().Transform().LocalPosition().x);
    ASSERT_EQ(xs.size(), 4u);
    EXPECT_FLOAT_EQ(xs[1], 0.8f);         // 0.8 badge sizes after the badge
    EXPECT_FLOAT_EQ(xs[2], 0.8f + 0.5f);  // a full ingredient after the first
    EXPECT_FLOAT_EQ(xs[3], 0.8f + 0.5f + 0.4f);

    container->vertical = true;
    container->Layout();
    // A vertical line grows downwards from its first item.
    EXPECT_LT(container->Items()[1]->GameObject().Transform().LocalPosition().y, 0.0f);
}

// As a child, the info line would follow its occupant to (3, -2) and shrink with it. Frozen, it
// keeps its world position, which takes a local position of (-6, 4) under a parent moved that far
// and scaled by a half.
TEST_F(IconRowTest, AFrozenInfoLineStaysWhereItWasWhileTheOccupantMoves) {
    auto occupant = plat::GameObject::Create("Occupant");
    auto info = plat::GameObject::Create("Info");
    info->Transform().SetParent(&occupant->Transform(), false);
    auto container = info->AddComponent<Free<OccupantInfoContainer>>();
    container->SetStatic(true);
    occupant->Transform().SetPosition({3.0f, -2.0f, 0.0f});
    occupant->Transform().SetLocalScale(glm::vec3(0.5f));
    Frames(1);
    EXPECT_EQ(info->Transform().Position(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace Harrowdel::testing
