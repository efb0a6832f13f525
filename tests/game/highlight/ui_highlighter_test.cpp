// The highlighter of screens made of canvases: the dim image fades over a canvas, the chosen objects draw above it in
// a raised order, and every way a highlight ends lowers them, takes the image down and settles every promise.
#include "game/highlight/ui_highlighter.h"

#include "highlight_fixture.h"
#include "platform/tween/tween_driver.h"
#include "platform/ui/ui_raise.h"

namespace Harrowdel::testing {
namespace {

const Dim kDim(0.5f, plat::Ease::Linear, plat::Color{0.0f, 0.0f, 0.0f, 0.6f});

struct Owner : plat::Object {};

// A widget that gives two of its objects to raise.
struct Pair : kestrel::engine::EngineComponent, IHighlightable {
    plat::Ref<plat::GameObject> a, b;
    void GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) override {
        result.clear();
        result.push_back(a);
        result.push_back(b);
    }
};

class UiHighlighterTest : public HighlightFixture {
  protected:
    UiHighlighterTest() {
        plat::TweenDriver::Install(engine);
        menu = MakeCanvas("Menu");
        auto image = plat::GameObject::CreateUi("MenuDim", &menu->GameObject().Transform());
        image->AddComponent<plat::Image>();
        menuDim = image->AddComponent<HighlighterDim>();
        ui = plat::New<UiHighlighter>(menuDim);
    }

    float Alpha() { return menuDim->GameObject().GetComponent<plat::Image>()->Colour().w; }
    plat::Ref<plat::GameObject> Child(const char* name) { return UiChild(name, menu->GameObject()); }

    plat::Ref<plat::Canvas> menu;
    plat::Ref<HighlighterDim> menuDim;
    plat::Ref<UiHighlighter> ui;
};

TEST_F(UiHighlighterTest, RaisesWhatAWidgetGivesAndFadesOutOverTheDimsDuration) {
    EXPECT_FALSE(menuDim->GameObject().ActiveSelf());
    EXPECT_EQ(plat::ui::RaisedOrder(menuDim->GameObject()), UiHighlighter::kDimOrder);
    auto holder = Child("Pair");
    holder->SetActive(false);  // a view that joins no context; only its objects are raised
    auto pair = holder->AddComponent<Pair>();
    pair->a = Child("A");
    pair->b = Child("B");
    auto shown = ui->Highlight(kDim, {plat::Ref<IHighlightable>(pair.Get())});
    EXPECT_TRUE(ui->Highlighting());
    EXPECT_TRUE(menuDim->GameObject().ActiveSelf());
    EXPECT_EQ(plat::ui::RaisedOrder(*pair->a), UiHighlighter::kRaisedOrder);
    EXPECT_EQ(plat::ui::RaisedOrder(*pair->b), UiHighlighter::kRaisedOrder);
    Frames(33);
    EXPECT_TRUE(shown->IsResolved());
    EXPECT_NEAR(Alpha(), 0.6f, 1e-4f);

    // The duration asked only chooses a fade; it lasts the dim's 0.5 s: still raised at 0.33 s, all down after.
    auto gone = ui->Unhighlight(0.2f);
    Frames(20);
    EXPECT_TRUE(gone->IsPending());
    EXPECT_EQ(plat::ui::RaisedOrder(*pair->a), UiHighlighter::kRaisedOrder);
    Frames(12);
    EXPECT_TRUE(gone->IsResolved());
    EXPECT_FALSE(plat::ui::RaisedOrder(*pair->a));
    EXPECT_FALSE(plat::ui::RaisedOrder(*pair->b));
    EXPECT_FALSE(ui->Highlighting());
    EXPECT_FALSE(menuDim->GameObject().ActiveSelf());
    EXPECT_EQ(Alpha(), 0.0f);
}

TEST_F(UiHighlighterTest, AHighlightThatCutsAFadeShortSettlesItAndDropsTheOldListeners) {
    auto first = Child("First");
    auto second = Child("Second");
    auto owner = plat::New<Owner>();
    int taps = 0;
    auto shown = ui->Highlight(kDim, {first});
    ui->AddClickListener(owner.Get(), [&taps] { ++taps; });
    Frames(5);
    auto again = ui->Highlight(kDim, {second});
    EXPECT_TRUE(shown->IsResolved());
    EXPECT_FALSE(plat::ui::RaisedOrder(*first));
    EXPECT_EQ(plat::ui::RaisedOrder(*second), UiHighlighter::kRaisedOrder);
    plat::PointerEventData event;
    menuDim->OnPointerClick(event);
    EXPECT_EQ(taps, 0);
    Frames(33);
    EXPECT_TRUE(again->IsResolved());

    auto gone = ui->Unhighlight();
    Frames(3);
    auto last = ui->Highlight(kDim, {first});
    EXPECT_TRUE(gone->IsResolved());
    EXPECT_TRUE(ui->Highlighting());
    EXPECT_EQ(plat::ui::RaisedOrder(*first), UiHighlighter::kRaisedOrder);
    Frames(33);
    EXPECT_TRUE(last->IsResolved());

    // At once: lowered, and the image off before the promise settles.
    bool downFirst = false;
    ui->Unhighlight(0.0f)->Then(owner.Get(), [&] { downFirst = !menuDim->GameObject().ActiveSelf(); });
    EXPECT_TRUE(downFirst);
    EXPECT_FALSE(plat::ui::RaisedOrder(*first));
    EXPECT_TRUE(ui->Unhighlight()->IsResolved());  // nothing lit: nothing to do
}

TEST_F(UiHighlighterTest, WithoutADimImageEveryPromiseSettlesAtOnce) {
    auto bare = plat::New<UiHighlighter>(plat::Ref<HighlighterDim>());
    auto piece = Child("Piece");
    EXPECT_TRUE(bare->Highlight(kDim, {piece})->IsResolved());
    EXPECT_FALSE(plat::ui::RaisedOrder(*piece));
    EXPECT_TRUE(bare->Highlighting());
    EXPECT_TRUE(bare->Unhighlight()->IsResolved());
    EXPECT_FALSE(bare->Highlighting());
}

}  // namespace
}  // namespace Harrowdel::testing
