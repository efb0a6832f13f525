// The book's page fold: the sheet's pose and the folding part at each animation value, a whole turn each way, and a
// page that cannot turn.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "game/app/flows/book.h"
#include "platform/scene/engine.h"
#include "platform/scene/rect_transform.h"

namespace Harrowdel {
namespace {

// Builds a page by hand, with a root, a sheet and a folding part, on a clock that moves only when
// a test moves it. The root's width of 880 enters the expected fold positions.
struct PageFixture : ::testing::Test {
    double now = 0.0;
    plat::Engine engine{{.realClock = [this] { return now; }}};
    plat::Ref<Page> page;
    plat::Ref<plat::RectTransform> sheet;
    plat::Ref<plat::RectTransform> fold;

    PageFixture() {
        engine.Scenes().Register("empty", [](plat::Scene&) {});
        engine.Scenes().LoadScene("empty");
        engine.Frame();
        plat::Ref<plat::GameObject> root = plat::GameObject::CreateUi("Page");
        plat::Cast<plat::RectTransform>(plat::Ref<plat::Transform>(&root->Transform()))->SetSizeDelta({880, 1240});
        sheet = Rect(plat::GameObject::CreateUi("Sheet", &root->Transform()));
        // Anchors at opposite corners with no extra size stretch the sheet over the whole root,
        // 880 by 1240.
        sheet->SetAnchorMin({0, 0});
        sheet->SetAnchorMax({1, 1});
        sheet->SetSizeDelta({0, 0});
        fold = Rect(plat::GameObject::CreateUi("Fold", &root->Transform()));
        page = root->AddComponent<Page>();
        // The fixture provides no context, so the page is told not to need one.
        page->SetRequiresContext(false);
        page->turningPage = sheet;
        page->foldingPart = fold;
        // Hidden at first, which matches the page at value 0.
        fold->GameObject().SetActive(false);
    }
    static plat::Ref<plat::RectTransform> Rect(const plat::Ref<plat::GameObject>& object) {
        return plat::Cast<plat::RectTransform>(plat::Ref<plat::Transform>(&object->Transform()));
    }
    // Frames of a sixtieth of a second until the page stops turning, at most two seconds.
    int TurnToTheEnd() {
        int frames = 0;
        // At least one frame runs before the check. The frame in which the turn ends is not
        // counted, so a turn of 30 frames returns 29. The limit keeps a page that never stops from
        // hanging the test.
        do {
            now += 1.0 / 60.0;
            engine.Frame();
        } while (page->Turning() && ++frames < 120);
        return frames;
    }
};

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

float AngleBetween(glm::quat a, glm::quat b) {
    // The dot product of two unit quaternions is the cosine of half the angle, hence the doubling.
    // abs is needed because q and -q are the same rotation, and min because rounding may push the
    // product just above 1, where acos gives NaN.
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))))));
}

TEST_F(PageFixture, TheSheetTurnsEdgeOnAndTheFoldRunsFromTheOuterEdgeToTheSpineAboveThirtyPercent) {
    struct Case {
        float value;
        bool foldShown;
        glm::vec3 foldPosition;
        glm::vec3 foldScale;
    };
    // The folding part follows the square of the value: at 0.5 it is a quarter of the way along.
    const std::vector<Case> cases = {
        {0.0f, false, {}, {}},
        {0.3f, false, {}, {}},
        {0.5f, true, {660.0f, 51.25f, 0.0f}, {0.7375f, 1.05f, 1.0375f}},
        {1.0f, true, {0.0f, 70.0f, 0.0f}, {1.15f, 1.2f, 1.15f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        page->ApplyValue(c.value);
        // The limit is exclusive: at exactly 0.3 the fold is still hidden.
        EXPECT_EQ(fold->GameObject().ActiveSelf(), c.foldShown);
        if (c.foldShown) {
            // At 0.5 the fold has covered 0.5 * 0.5 = 0.25 of its way from x = 880 to 0, which
            // leaves 880 * 0.75 = 660.
            ExpectNear(fold->LocalPosition(), c.foldPosition);
            ExpectNear(fold->LocalScale(), c.foldScale);
        }
        // The sheet's scale follows the value itself, not its square, so sheet and fold move at
        // different rates.
        ExpectNear(sheet->LocalScale(), page->scaleA + (page->scaleB - page->scaleA) * c.value);
        // Nearly a quarter turn from flat to edge-on, at an even pace but for the blend's small bow.
        EXPECT_NEAR(AngleBetween(sheet->LocalRotation(), page->rotB), (1.0f - c.value) * 90.0f, 3.0f);
    }
    // Edge-on: the sheet's width points into the screen.
    glm::vec3 across = page->rotB * glm::vec3(1, 0, 0);
    // abs accepts either direction into or out of the screen; only being edge-on matters.
    EXPECT_NEAR(std::abs(across.z), 1.0f, 1e-3f);
    // Follows the last case, at value 1, so Show has a fully turned sheet to lay flat again.
    page->Show();
    EXPECT_LT(AngleBetween(sheet->LocalRotation(), glm::quat(1, 0, 0, 0)), 1e-2f);
    ExpectNear(sheet->LocalScale(), glm::vec3(1.0f));
}

TEST_F(PageFixture, ATurnRunsItsTimeEachWayAndEndsFlatOrEdgeOnWithTheFoldPutAway) {
    // Both directions use the same page, so the turn back starts from the state that the forward
    // turn left behind.
    for (bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "forward" : "back");
        std::vector<float> values;
        int completed = 0;
        auto complete = [&] { ++completed; };
        int foldWrong = 0;
        auto update = [&](float v) {
            values.push_back(v);
            // Mismatches are counted inside the callback and checked once after the turn, which
            // gives one failure instead of one per frame.
            if (fold->GameObject().ActiveSelf() != (v > 0.3f)) ++foldWrong;
        };
        if (forward)
            page->NextPage(complete, update);
        else
            page->PreviousPage(complete, update);
        // Already true before a frame has run, so callers can rely on it right after the call.
        EXPECT_TRUE(page->Turning());
        int frames = TurnToTheEnd();
        // Half a second at sixty frames a second.
        EXPECT_NEAR(frames, 30, 2);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(foldWrong, 0) << "the fold shows exactly above 0.3";
        EXPECT_FALSE(page->Turning());
        // Going forward, the last update at 1.0 still sees the fold shown; it is put away only
        // after that update.
        EXPECT_FALSE(fold->GameObject().ActiveSelf());
        // An ASSERT, because front() and back() on an empty vector are undefined.
        ASSERT_GE(values.size(), 2u);
        // The end values must both be delivered: a caller that follows the updates sees the start
        // and the exact end.
        EXPECT_FLOAT_EQ(values.front(), forward ? 0.0f : 1.0f);
        EXPECT_FLOAT_EQ(values.back(), forward ? 1.0f : 0.0f);
        for (std::size_t i = 1; i < values.size(); ++i)
            EXPECT_TRUE(forward ? values[i] >= values[i - 1] : values[i] <= values[i - 1]) << i;
        // The sheet rests where the turn ended and does not fall back to its flat pose after a
        // forward turn.
        EXPECT_LT(AngleBetween(sheet->LocalRotation(), forward ? page->rotB : page->rotA), 1e-2f);
    }
}

TEST_F(PageFixture, APageSwitchedOffDropsTheTurnAndCallsNothing) {
    // Switched off before the call, so the turn has nothing active to run on.
    page->GameObject().SetActive(false);
    int called = 0;
    page->NextPage([&] { ++called; }, [&](float) { ++called; });
    // Sixty frames are one second, twice the length of a turn, so a callback that was merely late
    // would be noticed.
    for (int i = 0; i < 60; ++i) {
        now += 1.0 / 60.0;
        engine.Frame();
    }
    // The completion is dropped along with the updates, so a caller must not wait for it when the
    // page is off.
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(page->Turning());
}

}  // namespace
}  // namespace Harrowdel
