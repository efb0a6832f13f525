/*
 * Drives a ring of colour cells by hand, without a context or real input. Each test makes an
 * engine first and then a Carousel, which builds a template cell, fills in the selector and lets
 * Init make the cells. Tests move the scroll position directly or through drag events, and call
 * Step for the passing of time. The outcome is read from cell positions, backgrounds, the scale of
 * the chosen cell and the ids a listener collects. Scroll positions are normalised, with 0.25 from
 * one cell to the next in a ring of five.
 */
#include "game/guilds/screens/banner_select_dialog.h"

#include <gtest/gtest.h>

#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/graphic.h"

namespace Harrowdel {
namespace {

constexpr glm::vec4 kBg0{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kBg1{0.5f, 0.5f, 0.5f, 1.0f};

// A colour carousel made in code: a cell template with its background and the part it scales.
struct Carousel {
    plat::Ref<plat::GameObject> object = plat::GameObject::CreateUi("Selector");
    plat::Ref<BannerSelectorColor> selector;
    std::vector<std::string> announced;

    explicit Carousel(int count) {
        auto items = plat::GameObject::CreateUi("Items", &object->Transform());
        auto cell = plat::GameObject::CreateUi("Cell", &items->Transform());
        auto background = cell->AddComponent<plat::Image>();
        auto part = plat::GameObject::CreateUi("Part", &cell->Transform());
        auto image = plat::GameObject::CreateUi("Image", &part->Transform())->AddComponent<plat::Image>();
        auto item = cell->AddComponent<BannerItem>();
        // There is no context above these objects, so both the cell and the selector are told to
        // do without one.
        item->SetRequiresContext(false);
        item->background = background;
        item->image = image;
        item->itemParent = part->GetComponent<plat::RectTransform>();
        item->bg0 = kBg0;
        item->bg1 = kBg1;
        selector = object->AddComponent<BannerSelectorColor>();
        selector->SetRequiresContext(false);
        selector->itemsParent = items->GetComponent<plat::RectTransform>();
        selector->item = item;
        selector->itemSpacing = 100;
        selector->itemWidth = 80;
        selector->snapStrength = 3.0f;
        selector->snapCurve = 0.4f;
        selector->deceleration = 50.0f;
        selector->selectionDistance = 10.0f;
        std::vector<BannerColor> colours;
        for (int i = 0; i < count; ++i) colours.push_back({plat::Color{}, "c" + std::to_string(i)});
        // Comes after the fields above, since the cells are copied from the template and placed by
        // the spacing. The listener is added later still, so `announced` holds nothing from Init
        // itself.
        selector->Init(colours);
        selector->OnSelected.AddListener(object.Peek(),
                                         [this](const BannerColor& colour) { announced.push_back(colour.id); });
    }
    float X(int cell) const {
        return selector->items[cell]->GameObject().GetComponent<plat::RectTransform>()->AnchoredPosition().x;
    }
    glm::vec4 Background(int cell) const { return selector->items[cell]->background->Colour(); }
    // A chosen cell is known by its part being scaled above its normal size of 1.
    bool Selected(int cell) const { return selector->items[cell]->itemParent->LocalScale().x > 1.0f; }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) selector->Step(1.0f / 60.0f);
    }
};

TEST(BannerCarouselTest, FiveCellsSitAroundTheOriginTheLaterHalfToTheLeft) {
    plat::Engine engine;
    Carousel five(5);
    // The later cells go round to the left by the ring's length of 500: cell 3 from 300 to -200,
    // cell 4 from 400 to -100.
    const float expected[] = {0, 100, 200, -200, -100};
    // Alternating on screen, not by index: from left to right the cells are 3, 4, 0, 1, 2, with
    // backgrounds 0, 1, 0, 1, 0.
    const glm::vec4 backgrounds[] = {kBg0, kBg1, kBg0, kBg0, kBg1};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(five.X(i), expected[i]) << "cell " << i;
        EXPECT_EQ(five.Background(i), backgrounds[i]) << "cell " << i;
    }
    EXPECT_FLOAT_EQ(five.selector->normalizedSpacing, 0.25f);
    // Four gaps of 100 and one cell width of 80 make 480.
    EXPECT_FLOAT_EQ(five.selector->scrollWidth, 480.0f);
}

TEST(BannerCarouselTest, WrappingPastTheEndSwapsTheBackgroundsOfAnOddRingOnly) {
    plat::Engine engine;
    // In a ring of five the two end cells share a background and would meet when the ring wraps,
    // so the colours have to swap. In a ring of four the alternation closes by itself.
    for (int count : {5, 4}) {
        Carousel ring(count);
        std::vector<int> before;
        // `bgid` is 0 or 1, so 1 - before[i] below is the other background.
        for (const auto& cell : ring.selector->items) before.push_back(cell->bgid);
        // Just past half a turn to the right: the position wraps to the left end.
        const float s = ring.selector->normalizedSpacing;
        ring.selector->SetScrollPos((ring.selector->normalizedLoopLength + s / 2.0f) / 2.0f + 0.001f);
        ring.Run(1);
        EXPECT_LT(ring.selector->ScrollPosition(), 0.0f) << count;
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(ring.selector->items[i]->bgid, count % 2 == 1 ? 1 - before[i] : before[i]) << count << " " << i;
    }
}

TEST(BannerCarouselTest, AReleasedDragSnapsToTheNearestCellAndSelectsItOnlyOnceTheFingerIsUp) {
    plat::Engine engine;
    Carousel five(5);
    plat::PointerEventData event;
    five.selector->OnBeginDrag(event);
    // Held a little past the second cell.
    five.selector->SetScrollPos(0.27f);
    five.Run(30);
    EXPECT_TRUE(five.announced.empty());
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(five.Selected(i)) << "nothing is selected under the finger";
    // With no speed left over from the drag, the snap alone moves the ring, and the nearest cell
    // has to win.
    five.selector->normalizedInertia = 0.0f;
    five.selector->OnEndDrag(event);
    five.Run(120);
    EXPECT_NEAR(five.selector->ScrollPosition(), 0.25f, 0.002f);
    // Must stop the test on an empty list, because back() needs an element. Only the last id is
    // compared, so cells passed on the way would not matter.
    ASSERT_FALSE(five.announced.empty());
    EXPECT_EQ(five.announced.back(), "c1");
    EXPECT_TRUE(five.Selected(1));
    EXPECT_FALSE(five.Selected(0));
}

TEST(BannerCarouselTest, AnIdJumpsToItsCellAndAnnouncesIt) {
    plat::Engine engine;
    Carousel five(5);
    five.selector->SetBannerItem("c3");
    // Cell 3 times 0.25, reached inside the call with no Step run.
    EXPECT_FLOAT_EQ(five.selector->ScrollPosition(), 0.75f);
    ASSERT_EQ(five.announced.size(), 1u);
    EXPECT_EQ(five.announced[0], "c3");
    five.announced.clear();
    // An unknown id changes nothing: the ring stays at c3 and nobody is told.
    five.selector->SetBannerItem("missing");
    EXPECT_TRUE(five.announced.empty());
    EXPECT_FLOAT_EQ(five.selector->ScrollPosition(), 0.75f);
}

}  // namespace
}  // namespace Harrowdel
