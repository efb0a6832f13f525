// The text box host: one localized key per row, a pop-in, taps only after the minimum time, and a hide that also
// settles a show still under way.
#include "game/popdown/pop_down_text.h"

#include "game/localization/text_localizer.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/canvas.h"
#include "tutorial_fixture.h"

namespace Harrowdel::testing {
namespace {

// Checks the real text box host on the virtual clock: which rows a box shows, when its show
// settles, and when taps count. The constructor builds a canvas with the host and a separate
// inactive template of three rows, which each test passes to Show. Tests then run frames until the
// promise resolves, take the box from its result and give that box back to Hide.
class PopDownTextTest : public SceneFixture {
  protected:
    PopDownTextTest() {
        auto canvasObject = plat::GameObject::CreateUi("Canvas");
        canvasObject->AddComponent<plat::Canvas>();
        auto hostObject = plat::GameObject::CreateUi("Host", &canvasObject->Transform());
        host = hostObject->AddComponent<PopDownText>();
        auto boxObject = plat::GameObject::CreateUi("Template");
        boxObject->SetActive(false);
        box = boxObject->AddComponent<PopDownTextContent>();
        box->content = dynamic_cast<plat::RectTransform*>(&boxObject->Transform());
        box->minVisible = 0.5f;
        // Three rows are the limit the tests rely on: of the keys A, B, C and D the last finds no
        // row and is dropped.
        for (const char* name : {"Row1", "Row2", "Row3"}) {
            auto row = plat::GameObject::CreateUi(name, &boxObject->Transform());
            box->texts.push_back(row->AddComponent<TextLocalizer>());
        }
        Frames(1);
    }
    std::vector<std::string> Keys(const plat::Ref<IPopDownTextContent>& shown) {
        std::vector<std::string> keys;
        for (const auto& row : shown->Texts())
            if (row && !row->GameObject().IsDestroyed()) keys.push_back(row->Key());
        return keys;
    }

    plat::Ref<PopDownText> host;
    plat::Ref<PopDownTextContent> box;
};

TEST_F(PopDownTextTest, RowsFollowTheKeys) {
    struct Case {
        std::vector<std::string> keys;
        std::vector<std::string> shown;
    };
    const Case cases[] = {{{"A", "B"}, {"A", "B"}}, {{"A", "B", "C", "D"}, {"A", "B", "C"}}};
    for (const Case& c : cases) {
        auto shown = host->Show(c.keys, box, {10.0f, 20.0f});
        // 70 frames are about 1.17 seconds, enough for the pop-in and the minimum time of 0.5
        // seconds together.
        Frames(70);
        ASSERT_TRUE(shown->IsResolved());
        plat::Ref<IPopDownTextContent> content = std::get<0>(shown->Result());
        EXPECT_EQ(Keys(content), c.shown);
        EXPECT_EQ(content->RectTransform()->AnchoredPosition(), glm::vec2(10.0f, 20.0f));
        host->Hide(content);
        Frames(1);
    }
}

TEST_F(PopDownTextTest, TapsCountOnlyAfterTheMinimumTime) {
    int taps = 0;
    auto shown = host->Show({"A"}, box);
    host->SetOnClick([&taps] { ++taps; });
    plat::PointerEventData event;
    Frames(30);  // popped in, but not yet up for its minimum time
    // The tap goes to the host 0.5 seconds after Show. It must neither run the action nor settle
    // the show early.
    host->OnPointerClick(event);
    EXPECT_EQ(taps, 0);
    EXPECT_TRUE(shown->IsPending());
    Frames(40);
    ASSERT_TRUE(shown->IsResolved());
    // A tap on the box itself reaches the host's action.
    std::get<0>(shown->Result())->GameObject().GetComponent<PopDownTextContent>()->OnPointerClick(event);
    EXPECT_EQ(taps, 1);
    host->Hide(std::get<0>(shown->Result()));
    // No frame runs after Hide, so the host must stop passing taps on within that very call.
    host->OnPointerClick(event);
    EXPECT_EQ(taps, 1);
}

TEST_F(PopDownTextTest, HidingAnAppearingBoxSettlesItsShow) {
    auto shown = host->Show({"A"}, box);
    // Five frames are about 0.08 seconds, well inside the pop-in, so the host still reports the
    // box as appearing.
    Frames(5);
    plat::Ref<IPopDownTextContent> appearing = host->Appearing();
    ASSERT_TRUE(appearing.IsReadable());
    host->Hide(appearing);
    EXPECT_TRUE(shown->IsResolved());
    EXPECT_FALSE(host->Appearing().IsReadable());
    // Another second passes to show that the interrupted pop-in does not bring the box back.
    Frames(60);
    EXPECT_FALSE(host->Open());
}

}  // namespace
}  // namespace Harrowdel::testing
