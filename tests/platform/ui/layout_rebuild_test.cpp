// The layout step lays a canvas out only in frames in which something in it was marked. Each change below must
// reach the layout in the frame it happens: after it, a full rebuild of the canvas must find nothing left to move.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/render/atlas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_work.h"
#include "ui_fixture.h"

namespace plat::test {
namespace {

class LayoutRebuild : public UiTest {
  public:
    // A column stretched across the top of the canvas, grown to its three rows by a fitter, and a badge beside
    // them that the column leaves alone.
    void SetUp() override {
        UiTest::SetUp();
        column = Box("Column", nullptr, {0, 0}, {0, 10});
        RectTransform& rect = RectOf(column);
        rect.SetAnchorMin({0, 1});
        rect.SetAnchorMax({1, 1});
        rect.SetPivot({0, 1});
        rect.SetSizeDelta({-100, 10});
        group = column->AddComponent<VerticalLayoutGroup>();
        group->SetSpacing(10);
        group->SetChildForceExpand(true, false);
        column->AddComponent<ContentSizeFitter>()->SetFit(FitMode::Unconstrained, FitMode::PreferredSize);
        for (int i = 0; i < 3; ++i) {
            rows.push_back(Box("Row" + std::to_string(i), column.Get(), {0, 0}, {10, 10}));
            elements.push_back(rows.back()->AddComponent<LayoutElement>());
            elements.back()->SetPreferredSize({-1, 100.0f + 20.0f * static_cast<float>(i)});
        }
        // The last row shows an image and takes its height from it.
        elements.back()->SetPreferredSize({-1, -1});
        badge = rows.back()->AddComponent<Image>();
        smallPicture.rect = {0, 0, 40, 40};
        largePicture.rect = {0, 0, 40, 90};
        badge->SetSprite(&smallPicture);
        Frame(3);
    }
    void TearDown() override {
        rows.clear();
        elements.clear();
        badge.Reset();
        group.Reset();
        column.Reset();
        UiTest::TearDown();
    }

    struct Placement {
        glm::vec2 anchorMin, anchorMax, sizeDelta, anchoredPosition;
        bool operator==(const Placement&) const = default;
    };
    std::vector<Placement> Placements() const {
        std::vector<Placement> placements;
        canvasObject->Walk(true, [&](const GameObject& object) {
            auto& rect = dynamic_cast<const RectTransform&>(object.Transform());
            placements.push_back({rect.AnchorMin(), rect.AnchorMax(), rect.SizeDelta(), rect.AnchoredPosition()});
            return true;
        });
        return placements;
    }
    // Whether the layout that the frames left is the one a full rebuild makes now.
    bool Settled() {
        std::vector<Placement> before = Placements();
        LayoutRebuilder::Rebuild(RectOf(canvasObject));
        return Placements() == before;
    }

    Ref<GameObject> column;
    Ref<VerticalLayoutGroup> group;
    Ref<Image> badge;
    render::Sprite smallPicture;
    render::Sprite largePicture;
    std::vector<Ref<GameObject>> rows;
    std::vector<Ref<LayoutElement>> elements;
};

TEST_F(LayoutRebuild, AnIdleCanvasIsNotLaidOutAgain) {
    ASSERT_TRUE(Settled());
    const int layouts = WorkCounts(*ui).layouts;
    Frame(30);
    EXPECT_EQ(WorkCounts(*ui).layouts, layouts);

    // A change lays it out again, and once the layout's own moves have settled the canvas rests again.
    RectOf(rows[0]).SetSizeDelta({1, 1});
    Frame(3);
    const int afterChange = WorkCounts(*ui).layouts;
    EXPECT_GT(afterChange, layouts);
    EXPECT_LE(afterChange, layouts + 2);
    Frame(30);
    EXPECT_EQ(WorkCounts(*ui).layouts, afterChange);

    // Settings set to what they are, a sprite of the same size and a move mark nothing.
    group->SetSpacing(group->Spacing());
    elements[0]->SetPreferredSize(elements[0]->PreferredSize());
    render::Sprite sameSize = smallPicture;
    badge->SetSprite(&sameSize);
    RectOf(rows[0]).SetAnchoredPosition({7, 7});
    Frame(3);
    EXPECT_EQ(WorkCounts(*ui).layouts, afterChange);
}

TEST_F(LayoutRebuild, EveryChangeThatLayoutReadsReachesItInTheSameFrame) {
    struct Case {
        const char* what;
        std::function<void(LayoutRebuild&)> change;
        bool moves = true;  // false: the layout puts back what the change moved
        int frames = 1;     // a destroy takes effect at the end of its frame, after that frame's layout
    };
    const Case cases[] = {
        {"a row goes inactive", [](LayoutRebuild& t) { t.rows[0]->SetActive(false); }},
        {"a row's element is switched off", [](LayoutRebuild& t) { t.elements[1]->SetEnabled(false); }},
        {"a row is added",
         [](LayoutRebuild& t) {
             t.Box("Extra", t.column.Get(), {0, 0}, {10, 10})
                 ->AddComponent<LayoutElement>()
                 ->SetPreferredSize({-1, 70});
         }},
        {"an object from outside the canvas joins the column",
         [](LayoutRebuild& t) {
             Ref<GameObject> spare = GameObject::CreateUi("Spare");
             spare->AddComponent<LayoutElement>()->SetPreferredSize({-1, 60});
             t.Frame();
             spare->Transform().SetParent(&t.column->Transform(), false);
         }},
        {"a row is destroyed", [](LayoutRebuild& t) { t.rows[0]->Destroy(); }, true, 2},
        {"a row moves out of the column", [](LayoutRebuild& t) { t.rows[2]->Transform().SetParent(nullptr); }},
        {"the rows are reordered", [](LayoutRebuild& t) { t.rows[2]->Transform().SetAsFirstSibling(); }},
        {"the group is switched off", [](LayoutRebuild& t) { t.group->SetEnabled(false); }},
        {"code resizes a placed row", [](LayoutRebuild& t) { RectOf(t.rows[1]).SetSizeDelta({5, 5}); }, false},
        {"the group's spacing changes", [](LayoutRebuild& t) { t.group->SetSpacing(33); }},
        {"the group's padding changes", [](LayoutRebuild& t) { t.group->SetPadding({5, 5, 20, 0}); }},
        {"the group stops stretching its rows", [](LayoutRebuild& t) { t.group->SetChildForceExpandWidth(false); }},
        {"a row asks for another height", [](LayoutRebuild& t) { t.elements[1]->SetPreferredSize({-1, 40}); }},
        {"a row leaves the group's layout", [](LayoutRebuild& t) { t.elements[0]->SetIgnoreLayout(true); }},
        {"the fitter fits the column's width too",
         [](LayoutRebuild& t) {
             t.column->GetComponent<ContentSizeFitter>()->SetHorizontalFit(FitMode::PreferredSize);
         }},
        {"a row's image gets a taller sprite", [](LayoutRebuild& t) { t.badge->SetSprite(&t.largePicture); }},
        // Only the branch of a change is laid out: from a cell of a row that is a group of its own up through
        // both groups to the column, whose fitter grows.
        {"a cell of a nested row asks for another height",
         [](LayoutRebuild& t) {
             t.rows[0]->AddComponent<HorizontalLayoutGroup>();
             Ref<LayoutElement> cell = t.Box("Cell", t.rows[0].Get(), {0, 0}, {10, 10})->AddComponent<LayoutElement>();
             cell->SetPreferredSize({30, 50});
             t.Frame(3);
             cell->SetPreferredSize({30, 260});
         }},
        {"a bare row without components goes inactive",
         [](LayoutRebuild& t) {
             Ref<GameObject> bare = GameObject::CreateUi("Bare", &t.column->Transform());
             t.Frame(3);
             bare->SetActive(false);
         }},
        {"the screen gets wider", [](LayoutRebuild& t) { t.ui->SetScreenSize({1440, 1920}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ASSERT_TRUE(Settled());
        const std::vector<Placement> before = Placements();
        c.change(*this);
        Frame(c.frames);
        const std::vector<Placement> after = Placements();
        EXPECT_TRUE(Settled());
        if (c.moves) {
            EXPECT_NE(after, before);
        } else {
            EXPECT_EQ(after, before);
        }
    }
}

// A row that does not control its children's widths leaves each at its own size, whatever the expansion: icons
// added one at a time to a wide strip are not stretched to fill it, and each sits in its slot by the alignment.
TEST_F(UiTest, ARowThatDoesNotControlWidthsKeepsEachChildsOwn) {
    Ref<GameObject> strip = Box("Strip", nullptr, {0, 0}, {480, 120});
    auto row = strip->AddComponent<HorizontalLayoutGroup>();
    row->SetChildControlSize(false, false);
    row->SetChildAlignment(ChildAlignment::MiddleCenter);
    struct Case {
        bool expand;
        float firstLeft;  // the first icon's left edge in the strip once three are in
    };
    for (Case c : {Case{true, 30.0f}, Case{false, 90.0f}}) {
        row->SetChildForceExpand(c.expand, c.expand);
        std::vector<Ref<GameObject>> icons;
        for (int i = 0; i < 3; ++i) {
            icons.push_back(Box("Icon" + std::to_string(i), strip.Get(), {0, 0}, {100, 100}));
            Frame(2);
            for (const Ref<GameObject>& icon : icons)
                EXPECT_EQ(RectOf(icon).Size(), glm::vec2(100, 100)) << "expand " << c.expand << " after " << i + 1;
        }
        const RectTransform& first = RectOf(icons.front());
        EXPECT_FLOAT_EQ(first.AnchoredPosition().x - first.Pivot().x * 100.0f, c.firstLeft) << "expand " << c.expand;
        for (Ref<GameObject>& icon : icons) icon->DestroyImmediate();
        Frame(2);
    }
}

}  // namespace
}  // namespace plat::test
