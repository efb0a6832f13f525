// The shared road of a dice skill: ready, follow the finger, fire or cancel, answer through the promise.
#include <gtest/gtest.h>

#include "game/level/skills/player_skill_executor.h"

namespace Harrowdel {
namespace {

// Records who listens to the grid.
class Targeter : public plat::Object, public IGridTargeter {
  public:
    plat::Ref<ITileView> Touched() const override { return {}; }
    void Update() override {}
    bool Blocked() const override { return false; }
    void SetBlocked(bool) override {}
    void SetExclusiveTouchEndHandler(plat::Ref<IOnTouchEnd<ITileView>>) override {}
    // Only this overload and the Remove without a tile change the count, so 0 means that each
    // subscription was matched by a removal.
    void Add(plat::Ref<ITouchCallback<ITileView>>, const std::vector<plat::Ref<ITileView>>&) override { ++listeners; }
    void Remove(plat::Ref<ITouchCallback<ITileView>>) override { --listeners; }
    void Remove(plat::Ref<ITouchCallback<ITileView>>, plat::Ref<ITileView>) override {}
    void Toggle(plat::Ref<ITouchCallback<ITileView>>, bool) override {}
    int listeners = 0;
};

class TestSkill : public PlayerSkillOf<PlayerSkillLevel> {
  public:
    std::string GetDescription(kestrel::ILangBase&, int) const override { return {}; }
    std::string GetDescriptionNextStep(kestrel::ILangBase&, int) const override { return {}; }
    std::string GetSkillName(kestrel::ILangBase&) const override { return {}; }
    std::string TextName() const override { return "Test"; }
};

// Fires at any target at all; its work ends at once.
class TestExecutor : public PlayerSkillExecutor<IPlayerSkill, ITileView> {
  public:
    void GetTargets(std::vector<plat::Ref<IHighlightable>>&, bool) override {}
    int executed = 0;

  protected:
    // Any tile passes and an empty reference does not, so the one way to have no valid target is
    // to touch nothing.
    bool ValidTarget(const plat::Ref<ITileView>& candidate) override { return static_cast<bool>(candidate); }
    void ExecuteSkill() override {
        ++executed;
        // Called inside ExecuteSkill itself, so the skill has no pending work once it has run.
        AfterSkill();
    }
};

struct Charges : plat::Object {
    std::vector<SkillChargePayload> seen;
    // Keeps each payload, so an empty list proves that the signal was never sent.
    void OnCharge(SkillChargePayload payload) { seen.push_back(payload); }
};

TEST(PlayerSkillExecutorTest, ReleasingWithoutATargetCancelsAndKeepsTheCharge) {
    auto binder = plat::New<plat::InjectionBinder>();
    auto targeter = plat::New<Targeter>();
    auto charged = plat::New<SkillChargedSignal>();
    auto charges = plat::New<Charges>();
    // Listens before the executor exists, so no charge could be missed. The local reference keeps
    // the listener alive for the whole test.
    charged->AddListener(charges.Get(), &Charges::OnCharge);
    binder->Bind<IGridTargeter>().ToValue(plat::Ref<IGridTargeter>(targeter));
    binder->Bind<SkillChargedSignal>().ToValue(charged);
    auto executor = plat::New<TestExecutor>();
    // The executor is made by hand, so its dependencies come from this call, after both bindings
    // are in place.
    binder->Inject(*executor);
    executor->SetExecutable(plat::Ref<IExecutable>(plat::New<TestSkill>()));

    // Readied without a die: the cancel path has to work with an empty reference.
    executor->Ready({});
    EXPECT_FALSE(executor->Firing());
    // Ready already provides the promise, still open, so a caller can hold on to it before
    // anything is fired.
    EXPECT_FALSE(executor->ExecutePromise()->IsResolved());
    EXPECT_EQ(targeter->listeners, 1);

    // No Hold or Move came before, so there is no target and the release turns into a cancel.
    plat::Ref<plat::Promise<bool>> fired = executor->Fire();
    // Resolved within the call, as no frames are run here. Asserted because the next line reads
    // the result.
    ASSERT_TRUE(fired->IsResolved());
    EXPECT_FALSE(std::get<0>(fired->Result()));
    EXPECT_FALSE(executor->Firing());
    EXPECT_EQ(targeter->listeners, 0);   // no longer follows the finger
    EXPECT_TRUE(charges->seen.empty());  // no uncharge on a cancel
    EXPECT_EQ(executor->executed, 0);
}

}  // namespace
}  // namespace Harrowdel
