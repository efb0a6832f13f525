// A map page's path built in code: the states its nodes take from the page's progress, the colours of the path
// between them, and the advance after a first win.
#include <gtest/gtest.h>

#include "game/meta/map/page_path.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_driver.h"
#include "platform/ui/graphic.h"

namespace Harrowdel {
namespace {

using S = LevelNodeState;

class PagePathTest : public testing::Test {
  protected:
    void SetUp() override {
        engine = std::make_unique<plat::Engine>(plat::EngineOptions{[this] { return now; }});
        plat::TweenDriver::Install(*engine);
        root = plat::GameObject::CreateUi("Page");
        path = root->AddComponent<PagePath>();
        // P L P P L P L: a lead-in dot, then three levels.
        for (char kind : std::string("PLPPLPL")) {
            auto node = plat::GameObject::CreateUi(kind == 'L' ? "Level" : "Step", &root->Transform());
            node->AddComponent<plat::Image>();
            if (kind == 'L') {
                auto level = node->AddComponent<LevelNode>();
                path->levelNodes.push_back(level.Get());
                path->allNodes.push_back(level.Get());
                level->OnTrigger().AddListener(root.Get(),
                                               [this](const LevelNodeTriggerArgs& args) { triggers.push_back(args); });
            } else {
                auto step = node->AddComponent<PathNode>();
                steps.push_back(step.Get());
                path->allNodes.push_back(step.Get());
            }
        }
        std::vector<plat::Ref<LevelMeta>> levels;
        for (int i = 1; i <= 3; ++i) {
            levels.push_back(plat::New<LevelMeta>());
            levels.back()->SetSagaMapNumber(i);
        }
        settings.completeTime = 0.1f;
        Progression progression;
        path->Init(settings, levels, nullptr, nullptr, progression);
    }
    void TearDown() override { engine.reset(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            now += 0.05;
            engine->Frame();
        }
    }
    std::vector<S> States() const {
        std::vector<S> states;
        for (const plat::Ref<LevelNode>& node : path->levelNodes) states.push_back(node->State());
        return states;
    }
    std::vector<plat::Color> StepColors() const {
        std::vector<plat::Color> colors;
        for (PathNode* step : steps) colors.push_back(step->TargetColor());
        return colors;
    }
    void SetProgress(int progress, bool allowReveal = false) {
        done = false;
        path->SetProgress(progress, allowReveal, nullptr, [this] { done = true; });
        Frames(60);
        ASSERT_TRUE(done);
    }

    double now = 0.0;
    std::unique_ptr<plat::Engine> engine;
    plat::Ref<plat::GameObject> root;
    plat::Ref<PagePath> path;
    std::vector<PathNode*> steps;
    std::vector<LevelNodeTriggerArgs> triggers;
    MapSettings settings;
    bool done = false;
};

TEST_F(PagePathTest, NodesTakeTheirStatesFromThePageProgress) {
    struct Case {
        int progress;
        std::vector<S> states;
    };
    const Case cases[] = {
        {-2, {S::Locked, S::Locked, S::Locked}},  // beyond the open level
        {-1, {S::Opened, S::Appear, S::Appear}},  // the first level is open, the rest revealed
        {0, {S::Completed, S::Opened, S::Appear}},
        {2, {S::Completed, S::Completed, S::Completed}},
    };
    for (const Case& c : cases) {
        SetProgress(c.progress);
        EXPECT_EQ(States(), c.states) << "progress " << c.progress;
    }
    EXPECT_EQ(path->GetLevelNodeState(5, 99, 99), S::Locked) << "beyond the level nodes";
}

TEST_F(PagePathTest, ThePathIsColouredByTheLevelItLeadsTo) {
    const PathColors& colors = path->Colors();
    SetProgress(-2);
    for (const plat::Color& color : StepColors()) EXPECT_EQ(color.a, colors.lockedPath.a);
    EXPECT_FALSE(path->AnimatedFirstReveal()) << "a page beyond the open level was never reached";
    SetProgress(0);
    // The lead-in and the dots to the open level are drawn completed, the dot beyond it revealed.
    std::vector<plat::Color> expected = {colors.completedPath, colors.completedPath, colors.completedPath,
                                         colors.revealedPath};
    auto actual = StepColors();
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(actual[i].r, expected[i].r) << "dot " << i;
}

TEST_F(PagePathTest, AFirstArrivalRevealsThePageOnceAndOpensTheFirstLevel) {
    SetProgress(-1, true);
    EXPECT_EQ(States(), (std::vector<S>{S::Opened, S::Appear, S::Appear}));
    bool animated = false;
    for (const auto& t : triggers) animated |= t.state == S::Appear && !t.instant;
    EXPECT_TRUE(animated) << "the nodes appear one by one";
    triggers.clear();
    SetProgress(-1, true);
    for (const auto& t : triggers) EXPECT_TRUE(t.instant) << "the reveal plays once per page";
}

TEST_F(PagePathTest, AnAdvanceCompletesTheLevelAndOpensTheNext) {
    SetProgress(0);
    bool advanced = false;
    path->Advance(nullptr, [&] { advanced = true; });
    Frames(80);
    ASSERT_TRUE(advanced);
    EXPECT_EQ(States(), (std::vector<S>{S::Completed, S::Completed, S::Opened}));
    EXPECT_EQ(path->CurrentProgress(), 1);
    // With every level won, an advance has nothing to draw and ends at once.
    SetProgress(2);
    advanced = false;
    path->Advance(nullptr, [&] { advanced = true; });
    EXPECT_TRUE(advanced);
    EXPECT_EQ(path->CurrentProgress(), 2);
    // A page beyond the open level completes nothing: no node below the first is ever touched.
    SetProgress(-2);
    advanced = false;
    path->Advance(nullptr, [&] { advanced = true; });
    EXPECT_TRUE(advanced);
    EXPECT_EQ(path->CurrentProgress(), -2);
    EXPECT_EQ(States(), (std::vector<S>{S::Locked, S::Locked, S::Locked}));
}

// The path holds its nodes by reference: a level node destroyed while the advance waits on its completion tests as
// gone when the advance goes on, which then ends there rather than opening the next level from a dead node.
TEST_F(PagePathTest, ANodeDestroyedDuringTheAdvanceEndsItWhereItStands) {
    SetProgress(0);
    bool advanced = false;
    path->Advance(nullptr, [&] { advanced = true; });
    Frames(1);
    path->levelNodes[1]->Destroy();
    Frames(80);
    EXPECT_TRUE(advanced) << "the advance still answers";
    EXPECT_EQ(path->levelNodes[2]->State(), S::Appear) << "the next level was opened past a destroyed node";
    EXPECT_EQ(path->GetLastCompletedNodeTransform(0), &path->levelNodes[0]->Transform())
        << "a destroyed node is none of the page's";
}

}  // namespace
}  // namespace Harrowdel
