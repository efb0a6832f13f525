/*
 * Drives UI components through queued pointer, wheel, text and key input and checks the state and
 * geometry they end up with. Tests build their objects with the fixture's Box(), add the component
 * under test and run Frame() so that input and layout take effect before anything is compared.
 * Positions are in canvas units with y growing upwards. The layout test also calls the rebuilder
 * directly, and the anchor test changes the screen size instead of sending input. Steps within a
 * test build on one another, so their order matters.
 */
#include <gtest/gtest.h>

#include "platform/ui/input_field.h"
#include "platform/ui/layout.h"
#include "platform/ui/mask.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"
#include "tests/support/assert_filled.h"
#include "ui_fixture.h"

namespace plat::test {
namespace {

// A bare object to name as the owner of a listener. The tests hold it in a local Ref to the end,
// so it is still there whenever the event may fire.
struct Owner : Object {};

class Widgets : public UiTest {
  public:
    // A vertical list of `count` rows, each 100 high with a button, in a 1000-high masked viewport at the bottom left.
    struct List {
        Ref<ScrollRect> scroll;
        Ref<GameObject> content;
        // rows[i] has its top edge i * 100 below the top of the content.
        std::vector<Ref<Button>> rows;
    };
    List MakeList(int count) {
        List list;
        Ref<GameObject> view = Box("Scroll", nullptr, {0, 0}, {600, 1000});
        view->AddComponent<RectMask>();
        list.scroll = view->AddComponent<ScrollRect>();
        list.content = Box("Content", view.Get(), {0, 0}, {600, static_cast<float>(count) * 100.0f});
        auto& content = RectOf(list.content);
        // With anchors and pivot at the top left, the content's anchored y is 0 at the top of the
        // list and grows as the list scrolls down. The tests read their scroll distances from that
        // number.
        content.SetAnchorMin({0, 1});
        content.SetAnchorMax({0, 1});
        content.SetPivot({0, 1});
        content.SetAnchoredPosition({0, 0});
        for (int i = 0; i < count; ++i) {
            Ref<GameObject> row = Box("Row" + std::to_string(i), list.content.Get(), {0, 0}, {600, 100});
            auto& rect = RectOf(row);
            rect.SetAnchorMin({0, 1});
            rect.SetAnchorMax({0, 1});
            rect.SetPivot({0, 1});
            // Negative y goes down from the content's top: row 2 sits at -200, so its top is at
            // 1000 - 200 = 800 in the viewport.
            rect.SetAnchoredPosition({0, -100.0f * static_cast<float>(i)});
            list.rows.push_back(row->AddComponent<Button>());
        }
        list.scroll->SetContent(&content);
        // The list goes through one engine frame before a test sends it any input.
        Frame();
        return list;
    }
};

TEST_F(Widgets, ToggleGroupKeepsOneOn) {
    Ref<GameObject> groupObject = Box("Group", nullptr, {0, 0}, {1080, 200});
    Ref<ToggleGroup> group = groupObject->AddComponent<ToggleGroup>();
    std::vector<Ref<Toggle>> toggles;
    for (int i = 0; i < 3; ++i) {
        // The toggles start at x 0, 300 and 600 and are 200 wide, so a tap at tap * 300 + 100 hits
        // the middle of one.
        Ref<GameObject> object = Box("T" + std::to_string(i), groupObject.Get(), {i * 300.0f, 0}, {200, 200});
        toggles.push_back(object->AddComponent<Toggle>());
        toggles.back()->SetGroup(group.Get());
    }
    // The steps below start from "100", so the first tap also has to switch this toggle off.
    toggles[0]->SetIsOn(true);
    Frame();
    // One character per toggle in order, so a single comparison shows both which one is on and
    // that no other is.
    auto states = [&] {
        std::string s;
        for (auto& t : toggles) s += t->IsOn() ? '1' : '0';
        return s;
    };
    struct Step {
        int tap;
        bool allowOff;
        const char* expected;
    };
    // Each step starts from the state the one before it left. The fourth taps the toggle that is
    // on while switching off is allowed, and the fifth starts from none on.
    const Step steps[] = {
        {1, false, "010"}, {2, false, "001"}, {2, false, "001"},  // the last one on stays on
        {2, true, "000"},  {0, true, "100"},
    };
    for (const Step& step : steps) {
        group->SetAllowSwitchOff(step.allowOff);
        Tap({step.tap * 300.0f + 100.0f, 100.0f});
        EXPECT_EQ(states(), step.expected) << "tap " << step.tap;
    }
    int changes = 0;
    Ref<Owner> owner = New<Owner>();
    toggles[1]->onValueChanged.AddListener(owner.Get(), [&](bool) { ++changes; });
    // The second argument suppresses the event, not the group: the first toggle still goes off,
    // but the listener is not called.
    toggles[1]->SetIsOn(true, false);
    EXPECT_EQ(states(), "010");
    EXPECT_EQ(changes, 0);
}

TEST_F(Widgets, DragPastThresholdScrollsInsteadOfClicking) {
    List list = MakeList(30);
    int clicks = 0;
    Ref<Owner> owner = New<Owner>();
    list.rows[2]->onClick.AddListener(owner.Get(), [&] { ++clicks; });
    // Row 2 spans y 700..800 while the list is at the top.
    Down({300, 750});
    Move({300, 756});  // under the threshold: still a tap
    Up({300, 756});
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(list.scroll->VerticalNormalizedPosition(), 1.0f);

    Down({300, 750});
    // Ten steps of 20 take the pointer from 750 to 950, well past the threshold that the 6 units
    // above stayed under.
    for (int i = 1; i <= 10; ++i) Move({300, 750.0f + 20.0f * static_cast<float>(i)});
    EXPECT_EQ(list.rows[2]->State(), SelectionState::Highlighted);  // the press went to the drag
    Up({300, 950});
    // Still the one click of the tap above: the release of a drag adds none, even though the press
    // began on the row.
    EXPECT_EQ(clicks, 1);
    // The list moved up by the drag (200, less the threshold's share) and glides on after the release.
    float released = RectOf(list.content).AnchoredPosition().y;
    EXPECT_GT(released, 150.0f);
    // There is no pointer input in these frames, so further movement can only come from the speed
    // left by the drag. The content is 3000 high in a 1000-high viewport, so with 2000 to scroll
    // the end is far away.
    Frame(10);
    EXPECT_GT(RectOf(list.content).AnchoredPosition().y, released);
    EXPECT_LT(list.scroll->VerticalNormalizedPosition(), 1.0f);
}

TEST_F(Widgets, ScrollOverscrollsThenSpringsBack) {
    List list = MakeList(30);
    // Pull the top of the list down by 400: it follows less than that and reads above 1.
    Down({300, 500});
    // Eight steps of 50 bring the pointer down to y 100, which is 400 below the press.
    for (int i = 1; i <= 8; ++i) Move({300, 500.0f - 50.0f * static_cast<float>(i)});
    float pulled = RectOf(list.content).AnchoredPosition().y;
    // A negative y means that the content's top edge has come below the viewport's top.
    EXPECT_LT(pulled, 0.0f);
    EXPECT_GT(pulled, -400.0f);
    EXPECT_GT(list.scroll->VerticalNormalizedPosition(), 1.0f);
    Up({300, 100});
    // The pull back to the edge takes time, so it gets sixty frames before the position is
    // compared with 0.
    Frame(60);
    EXPECT_NEAR(RectOf(list.content).AnchoredPosition().y, 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(list.scroll->VerticalNormalizedPosition(), 1.0f);

    // The wheel scrolls down the list, clamped to its ends; time scale 0 does not stop the glide.
    input.QueuePointerMove({300, 500});
    input.QueueWheel({0, -2});
    Frame();
    // A wheel y of -2 moves the content by 120, which makes 60 for one unit.
    EXPECT_NEAR(RectOf(list.content).AnchoredPosition().y, 120.0f, 0.01f);
    // Normalized 1 is the top and 0 the bottom. The bottom is at 30 * 100 - 1000 = 2000.
    list.scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(RectOf(list.content).AnchoredPosition().y, 2000.0f, 0.01f);
    engine->Time().SetTimeScale(0.0f);
    list.scroll->SetVelocity({0, 1500});
    Frame();
    EXPECT_LT(RectOf(list.content).AnchoredPosition().y, 2000.0f);
}

TEST_F(Widgets, SliderFollowsThePointer) {
    Ref<GameObject> object = Box("Slider", nullptr, {100, 100}, {800, 100});
    Ref<Slider> slider = object->AddComponent<Slider>();
    Ref<GameObject> fill = Box("Fill", object.Get(), {0, 0}, {0, 0});
    slider->SetRange(0, 10);
    slider->SetWholeNumbers(true);
    slider->SetFillRect(&RectOf(fill));
    Frame();
    // The press is at 26% of the slider's width. On a range of 0 to 10 that is 2.6, which whole
    // numbers round to 3.
    Down({100 + 800 * 0.26f, 150});
    EXPECT_FLOAT_EQ(slider->Value(), 3.0f);
    for (int i = 1; i <= 5; ++i) Move({100 + 800 * 0.26f + 100.0f * static_cast<float>(i), 150});
    // The slider ends at x 900, so this is far outside it. The drag still counts, and the value
    // stops at the maximum of 10.
    Move({2000, 150});
    Up({2000, 150});
    EXPECT_FLOAT_EQ(slider->Value(), 10.0f);
    // The fill shows the value through its right anchor, as a fraction of the range: 10 of 10
    // gives 1.
    EXPECT_FLOAT_EQ(RectOf(fill).AnchorMax().x, 1.0f);
    // Values set from code are clamped to the range as well, so -4 becomes 0.
    slider->SetValue(-4);
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
}

TEST_F(Widgets, InputFieldTypesWithinItsLimitAndReportsHowItEnded) {
    Ref<GameObject> object = Box("Name", nullptr, {100, 100}, {800, 120});
    Ref<InputField> field = object->AddComponent<InputField>();
    Ref<GameObject> textObject = Box("Text", object.Get(), {0, 0}, {800, 120});
    textObject->GetComponent<Image>()->SetEnabled(false);
    Ref<Text> text = textObject->AddComponent<Text>();
    Ref<GameObject> hint = Box("Hint", object.Get(), {0, 0}, {800, 120});
    Ref<Text> placeholder = hint->AddComponent<Text>();
    placeholder->SetText("Your name");
    field->SetTextComponent(text.Get());
    field->SetPlaceholder(placeholder.Get());
    field->SetCharacterLimit(14);
    Frame();

    // Text that arrives while the field has no focus is dropped, not kept for later: the value
    // read after the tap starts with "Sir".
    input.QueueText("typed before focus");
    Frame();
    EXPECT_EQ(field->Value(), "");
    Tap({200, 150});
    EXPECT_TRUE(field->Visible());
    input.QueueText("Sir Wendelin the Brave");
    Frame();
    // These are the first 14 characters, spaces included; the rest of the typed text is cut off.
    EXPECT_EQ(field->Value(), "Sir Wendelin t");
    EXPECT_EQ(text->Content(), "Sir Wendelin t");
    // Backspace takes the "t" and leaves the trailing space, which Enter does not trim. Each key
    // gets its own frame.
    input.QueueKeyDown(Key::Backspace);
    Frame();
    input.QueueKeyUp(Key::Backspace);
    input.QueueKeyDown(Key::Enter);
    Frame();
    EXPECT_EQ(field->Value(), "Sir Wendelin ");
    EXPECT_FALSE(field->Visible());
    EXPECT_TRUE(field->Done());
    EXPECT_FALSE(field->Cancelled());
    input.QueueKeyUp(Key::Enter);

    // Escape cancels the typing, and is not "back" then; a tap elsewhere ends the editing without either.
    int backs = 0;
    Ref<Owner> owner = New<Owner>();
    ui->back.AddListener(owner.Get(), [&] { ++backs; });
    Tap({200, 150});
    // Opening the field again clears the result of the previous editing, so Done() tells only
    // about the current one.
    EXPECT_FALSE(field->Done());
    input.QueueKeyDown(Key::Escape);
    Frame();
    input.QueueKeyUp(Key::Escape);
    EXPECT_TRUE(field->Cancelled());
    EXPECT_EQ(backs, 0);
    Tap({200, 150});
    // The field covers y 100 to 220, so this tap lands well above it.
    Tap({900, 1500});
    EXPECT_FALSE(field->Visible());
    EXPECT_FALSE(field->Done());
    EXPECT_FALSE(field->Cancelled());

    field->SetValue("");
    EXPECT_TRUE(placeholder->Enabled());
    // In this mode Enter adds a line break and the editing goes on, where before it ended it.
    field->SetLineMode(LineMode::MultiLineNewline);
    field->SetCharacterLimit(280);
    Tap({200, 150});
    input.QueueText("one");
    // The key is queued after "one" in the same frame, and the break lands behind the text: input
    // is handled in the order it was queued.
    input.QueueKeyDown(Key::Enter);
    Frame();
    input.QueueKeyUp(Key::Enter);
    input.QueueText("two");
    Frame();
    EXPECT_EQ(field->Value(), "one\ntwo");
    EXPECT_TRUE(field->Visible());
    EXPECT_FALSE(placeholder->Enabled());
}

TEST_F(Widgets, LayoutGroupsAndFitters) {
    // A column with padding and spacing whose content size fitter grows it to its rows.
    Ref<GameObject> column = Box("Column", nullptr, {0, 0}, {600, 10});
    auto& columnRect = RectOf(column);
    columnRect.SetAnchorMin({0, 1});
    columnRect.SetAnchorMax({0, 1});
    columnRect.SetPivot({0, 1});
    Ref<VerticalLayoutGroup> group = column->AddComponent<VerticalLayoutGroup>();
    // The last two numbers are the top, 30, and the bottom, 10. The sides take 20 each, which
    // leaves 600 - 40 = 560 for a row.
    group->SetPadding({20, 20, 30, 10});
    group->SetSpacing(15);
    // Rows are stretched in width but not in height, so each keeps its preferred height.
    group->SetChildForceExpand(true, false);
    column->AddComponent<ContentSizeFitter>()->SetFit(FitMode::Unconstrained, FitMode::PreferredSize);
    std::vector<Ref<GameObject>> rows;
    for (int i = 0; i < 3; ++i) {
        rows.push_back(Box("Row" + std::to_string(i), column.Get(), {0, 0}, {10, 10}));
        // The heights are 100, 110 and 120, all different, so a row in the wrong place shows up in
        // the offsets below.
        rows.back()->AddComponent<LayoutElement>()->SetPreferredSize({-1, 100.0f + 10.0f * static_cast<float>(i)});
    }
    Ref<GameObject> ignored = Box("Badge", column.Get(), {5, 5}, {40, 40});
    // The badge is a child like the rows but must add nothing to the column's height and keep its
    // own 40 x 40.
    ignored->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    // Rebuilds the layout below the canvas at once, without running a frame.
    LayoutRebuilder::Rebuild(RectOf(canvasObject));

    // 30 + 100 + 15 + 110 + 15 + 120 + 10.
    EXPECT_FLOAT_EQ(columnRect.Size().y, 400.0f);
    float top = 0.0f;
    for (int i = 0; i < 3; ++i) {
        RectTransform& rect = RectOf(rows[static_cast<std::size_t>(i)]);
        EXPECT_FLOAT_EQ(rect.Size().x, 560.0f) << i;  // stretched across inside the padding
        auto corners = rect.WorldCorners();
        auto columnCorners = columnRect.WorldCorners();
        // Corner 1 gives the top edge and corner 0 the left one. Measuring from the column's own
        // corners keeps the canvas's place in the world out of the numbers.
        float fromTop = columnCorners[1].y - corners[1].y;
        EXPECT_FLOAT_EQ(corners[0].x - columnCorners[0].x, 20.0f);
        EXPECT_FLOAT_EQ(fromTop, i == 0 ? 30.0f : top);
        // Where the next row must start: 30 + 100 + 15 = 145, then 145 + 110 + 15 = 270.
        top = fromTop + rect.Size().y + 15.0f;
    }
    EXPECT_EQ(RectOf(ignored).Size(), glm::vec2(40, 40));

    // A row that goes inactive leaves the layout at the next rebuild.
    rows[1]->SetActive(false);
    LayoutRebuilder::Rebuild(RectOf(canvasObject));
    // The row takes its 110 and one spacing of 15 with it, so 400 becomes 275.
    EXPECT_FLOAT_EQ(columnRect.Size().y, 30 + 100 + 15 + 120 + 10);

    // An aspect fitter keeps 2:1 inside a 600 x 600 parent.
    Ref<GameObject> frame = Box("Frame", nullptr, {0, 0}, {600, 600});
    Ref<GameObject> picture = Box("Picture", frame.Get(), {0, 0}, {10, 10});
    Ref<AspectRatioFitter> aspect = picture->AddComponent<AspectRatioFitter>();
    aspect->SetAspectRatio(2.0f);
    aspect->SetMode(AspectMode::FitInParent);
    Frame();
    // The width is what limits the fit: 600 / 2 = 300 high.
    EXPECT_EQ(RectOf(picture).Size(), glm::vec2(600, 300));
    aspect->SetMode(AspectMode::EnvelopeParent);
    Frame();
    // To cover the parent the height must reach 600, and 2:1 then makes the width 1200, wider than
    // the parent.
    EXPECT_EQ(RectOf(picture).Size(), glm::vec2(1200, 600));
}

TEST_F(Widgets, AnchorsStretchWithTheCanvasAcrossAspects) {
    // A bar stretched across the top with 40 units of margin, 200 high.
    Ref<GameObject> bar = Box("Bar", nullptr, {0, 0}, {0, 0});
    auto& rect = RectOf(bar);
    rect.SetAnchorMin({0, 1});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({0.5f, 1});
    // Offsets count from the anchors, here the two ends of the canvas's top edge. The width is
    // therefore the canvas width less 80, and the height is 200.
    rect.SetOffsetMin({40, -200});
    rect.SetOffsetMax({-40, 0});
    struct Case {
        glm::vec2 screen;
        float width;  // canvas units
    };
    // Adding the margins back gives canvases 1080 wide for the two tall screens and 1440 wide for
    // the other two.
    for (const Case& c :
         {Case{{1080, 1920}, 1000}, Case{{1080, 2520}, 1000}, Case{{1440, 1920}, 1360}, Case{{2560, 1440}, 1360}}) {
        ui->SetScreenSize(c.screen);
        Frame();
        EXPECT_FLOAT_EQ(rect.Size().x, c.width) << c.screen.x << "x" << c.screen.y;
        EXPECT_FLOAT_EQ(rect.Size().y, 200);
        std::optional<UiSystem::Found> found = ui->Find("Bar");
        ASSERT_FILLED(found);
        // Centred on screen, whatever the window; a landscape window shows the 3:4 canvas in its middle.
        EXPECT_NEAR(found->screenCentre.x, c.screen.x / 2, 0.5f);
    }
}

}  // namespace
}  // namespace plat::test
