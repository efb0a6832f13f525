/*
 * Checks how views and controllers find each other. A view registers with its controller when it
 * is both awake and has one, whichever comes second, and a registered view reports its
 * destruction. The controller may be set by hand or injected by a context above the view in the
 * hierarchy. The test controllers log the calls they receive, so order and number can be compared.
 */
#include "framework/core/view_controller.h"

#include <gtest/gtest.h>

#include "platform/inject/context.h"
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
// Accepts the same controller type as Board but is not a Board, so a controller kept for Board
// cannot hold it.
struct Other : ControlledView<BoardController> {};

struct Single : ViewController<Board> {
    int registered = 0;
    void OnRegister() override { ++registered; }
};

using ControllerTest = kestrel::test::ClockedEngineTest<>;

TEST_F(ControllerTest, ViewsRegisterOnceBothWakeAndControllerAreThere) {
    auto controller = plat::New<BoardController>();
    auto inactive = plat::GameObject::Create("A");
    // Switched off before the component is added, so the view does not wake yet.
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

// A context that binds the controller hands it to the view as the view joins, once.
TEST_F(ControllerTest, AnInjectedControllerRegistersTheViewAtWake) {
    plat::Scope scope("context");
    auto context = plat::NewIn<plat::Context>(scope);
    context->Injection().Bind<BoardController>().ToSingleton();
    context->Start();
    context->Launch();
    auto holder = plat::GameObject::Create("Context")->AddComponent<plat::ContextView>();
    holder->SetContext(context);
    auto board = plat::GameObject::Create("Board");
    // Parented before the view is added, because the view looks for its context as it wakes.
    board->Transform().SetParent(&holder->GameObject().Transform(), false);
    board->AddComponent<Board>();
    auto controller = context->Injection().GetInstance<BoardController>();
    EXPECT_EQ(controller->seen, std::vector<std::string>{"register"});
    // Destroying the context's object takes its child board along, so the view must still reach
    // the controller on its way out.
    holder->GameObject().DestroyImmediate();
    EXPECT_EQ(controller->seen, (std::vector<std::string>{"register", "destroy"}));
}

TEST_F(ControllerTest, SingleViewControllerKeepsOnlyItsKind) {
    auto single = plat::New<Single>();
    auto other = plat::GameObject::Create("O")->AddComponent<Other>();
    single->RegisterView(plat::Ref<IControlledView>(other));
    // The registration hook still runs for the wrong kind of view, but no view is stored.
    EXPECT_FALSE(single->View());
    EXPECT_EQ(single->registered, 1);
}

}  // namespace
