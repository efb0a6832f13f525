/*
 * Checks how a binding picks an executor class for a quest and hands the executor out with that
 * quest as its data. Each test builds a bare context, binds an executor function in its injector,
 * fetches the function with GetInstance and calls it with quests. The first test covers lookup by
 * object and by exact class, the second a required lookup and pooled executors, where Release
 * gives an executor back and a later call receives the same one again.
 */
#include "framework/core/executor_binding.h"

#include <gtest/gtest.h>

#include "framework/core/game_context.h"

namespace {

using namespace kestrel::context;

struct IQuest {
    virtual ~IQuest() = default;
};
struct CollectQuest : plat::Object, IQuest {};
struct RareCollectQuest : CollectQuest {};
struct DefeatQuest : plat::Object, IQuest {};

struct IQuestController : virtual IExecutor<IQuest> {};
struct CollectController : ExecutorBase<IQuest, CollectQuest>, IQuestController {};
struct SpecialController : ExecutorBase<IQuest, CollectQuest>, IQuestController {};
// Counts the releases it is told of through its own SetData.
struct DefeatController : ExecutorBase<IQuest, DefeatQuest>, IQuestController {
    int emptied = 0;
    // Counts before passing the data on, so each empty reference handed in adds one, as happens
    // when a pooled executor is released.
    void SetData(const plat::Ref<IQuest>& data) override {
        if (!data) ++emptied;
        ExecutorBase::SetData(data);
    }
};

// A context without a view, enough for bindings.
struct Bare : plat::Context {
    Bare() : plat::Context({}, plat::ContextStartup::Manual) {}
};

using Func = ExecutorFunc<IQuestController, IQuest>;

TEST(ExecutorBinding, FindsByObjectThenExactClass) {
    auto context = plat::New<Bare>();
    auto special = plat::New<CollectQuest>();
    // With false, a quest without a binding yields an empty result; the other test passes true and
    // gets an InjectionError.
    auto binding = plat::New<ExecutorBinding>(plat::Ref<plat::InjectionBinder>(&context->Injection()), false);
    // The class binding serves CollectQuest objects in general, while the name made from special
    // ties that one object to SpecialController and wins over the class.
    binding->BindFunction<IQuestController, IQuest>()
        .To<CollectController>()
        .For<CollectQuest>()
        .To<SpecialController>()
        .For(plat::BindingName(plat::Ref<plat::Object>(special)));
    Func get = context->Injection().GetInstance<Func>();
    auto plain = plat::New<CollectQuest>();
    auto first = get(plain), second = get(plain);
    EXPECT_TRUE(plat::Cast<CollectController>(first));
    EXPECT_FALSE(first == second);  // a new executor per call
    EXPECT_TRUE(plat::Cast<CollectController>(first)->Data() == plain);
    EXPECT_TRUE(plat::Cast<SpecialController>(get(special)));
    EXPECT_FALSE(get(plat::New<RareCollectQuest>()));  // a subclass finds nothing
    EXPECT_FALSE(get(plat::New<DefeatQuest>()));
    first->Release();  // no releaser: ignored
    EXPECT_TRUE(plat::Cast<CollectController>(first)->Data() == plain);

    // Data of another class leaves the executor without data.
    auto controller = plat::New<CollectController>();
    controller->SetData(plat::Ref<IQuest>(plat::New<DefeatQuest>()));
    EXPECT_FALSE(controller->Data());
}

TEST(ExecutorBinding, RequiredFailsAndPooledExecutorsComeBack) {
    auto context = plat::New<Bare>();
    auto binding = plat::New<ExecutorBinding>(plat::Ref<plat::InjectionBinder>(&context->Injection()), true);
    binding->BindFunction<IQuestController, IQuest>().To<DefeatController>().Pooled().For<DefeatQuest>();
    Func get = context->Injection().GetInstance<Func>();
    EXPECT_THROW(get(plat::New<CollectQuest>()), plat::InjectionError);
    EXPECT_THROW(get(nullptr), plat::StaleReference);
    auto a = plat::New<DefeatQuest>(), b = plat::New<DefeatQuest>();
    auto executor = get(a);
    // Release empties the data through SetData and frees the executor for the next call, so the
    // reference kept here and the one from get(b) are the same object.
    executor->Release();
    EXPECT_FALSE(plat::Cast<DefeatController>(executor)->Data());
    EXPECT_EQ(plat::Cast<DefeatController>(executor)->emptied, 1);
    auto again = get(b);
    EXPECT_TRUE(again == executor);
    EXPECT_TRUE(plat::Cast<DefeatController>(again)->Data() == b);
    again->Retain();
    again->Release();
    EXPECT_TRUE(plat::Cast<DefeatController>(again)->Data() == b);  // retained: not taken back
    // A binding to one ready-made object refuses pooling.
    EXPECT_THROW(binding->ToValue(plat::New<DefeatController>()).Pooled(), std::logic_error);
}

}  // namespace
