#include "framework/core/view_controller.h"

#include <gtest/gtest.h>

#include "platform/scene/engine.h"
#include "tests/framework/core/clocked_engine_test.h"

namespace {

using namespace kestrel::wiring;

struct Board;
struct BoardController : MultiViewController<Board> {
    std::vector<std::string> seen;
    void OnRegister(const plat::Ref<Board>&) override { seen.push_back("register"); }
    void OnDestroy(const plat::Ref<Board>&) override { seen.push_back("destroy"); }
};
struct Board : ControlledView<BoardController> {};
struct Other : ControlledView<BoardController> {};

struct Single : ViewController<Board> {
    int registered = 0;
    void OnRegister() override { ++registered; }
};

using ControllerTest = kestrel::test::ClockedEngineTest<>;

TEST_F(ControllerTest, ViewsRegisterOnceBothWakeAndControllerAreThere) {
    auto controller = plat::New<BoardController>();
    auto inactive = plat::GameObject::Create("A");
    inactive->SetActive(false);
    auto a = inactive->AddComponent<Board>();
    a->SetController(controller);  // before waking: registers at wake
    EXPECT_TRUE(controller->seen.empty());
    inactive->SetActive(true);
    auto b = plat::GameObject::Create("B")->AddComponent<Board>();
    b->SetController(controller);  // after waking: at once
    EXPECT_EQ(controller->Views().size(), 2u);
    a->GameObject().DestroyImmediate();
    EXPECT_EQ(controller->seen, (std::vector<std::string>{"register", "register", "destroy"}));
    ASSERT_EQ(controller->Views().size(), 1u);
    EXPECT_TRUE(controller->Views()[0] == b);
    plat::GameObject::Create("C")->AddComponent<Board>()->GameObject().DestroyImmediate();  // no controller
    EXPECT_EQ(controller->seen.size(), 3u);
}

TEST_F(ControllerTest, SingleViewControllerKeepsOnlyItsKind) {
    auto single = plat::New<Single>();
    auto other = plat::GameObject::Create("O")->AddComponent<Other>();
    single->RegisterView(plat::Ref<IControlledView>(other));
    EXPECT_FALSE(single->View());
    EXPECT_EQ(single->registered, 1);
}

}  // namespace
