// Dice rolled on a meta screen: the controller readies its dice, hears the roll start and the last die land, blocks
// a second roll unless asked for several, and gives everything back on release.
#include "../../dice/dice_fixture.h"

#include "game/meta/dice/box/meta_dice_controller.h"

namespace Harrowdel::testing {
namespace {

// Drives a MetaDiceController by setting die states by hand and reads the outcome from its flags,
// from the promise Ready returned and from the set of high frame rate requesters. Control hands
// over the dice, Ready opens the roll, and the controller then follows each state change until
// Release. The frame rate service here only records who is asking, so a request and its withdrawal
// show as the set filling and emptying.
class Framerate : public plat::Object, public kestrel::performance::ITargetFramerate {
  public:
    bool Enabled() const override { return true; }
    void SetEnabled(bool) override {}
    void ClearRequesters() override { high.clear(); }
    void RequestHighLimit(const plat::Ref<plat::Object>& requester, bool flag) override {
        if (flag)
            high.insert(requester.Get());
        else
            high.erase(requester.Get());
    }
    // The pointers serve as identities and own nothing; a requester that asks twice is held once,
    // and one withdrawal removes it.
    std::set<const plat::Object*> high;
};

class MetaDiceControllerTest : public DiceFixture {
  protected:
    // Both members are built before this body runs, so the service is in place before a test calls
    // Control.
    MetaDiceControllerTest() { controller->targetFramerate.Set(framerate); }

    plat::Ref<Framerate> framerate = plat::New<Framerate>();
    plat::Ref<MetaDiceController> controller = plat::New<MetaDiceController>();
};

TEST_F(MetaDiceControllerTest, AReadyRollStartsOnceAndEndsWhenEveryDieLanded) {
    auto knight = MakeDie("Knight");
    auto orc = MakeDie("Orc");
    controller->Control(nullptr, {}, false, {knight, orc});
    EXPECT_FALSE(controller->IsRollStarted()) << "no roll yet";
    auto landed = controller->Ready();
    EXPECT_EQ(knight->State(), DiceState::Ready);
    EXPECT_FALSE(controller->IsRollStarted());

    knight->SetState(DiceState::Rolling);
    EXPECT_TRUE(controller->IsRollStarted());
    EXPECT_TRUE(controller->Blocked()) << "one roll only";
    EXPECT_EQ(framerate->high.size(), 1u);

    knight->SetState(DiceState::Rolled);
    EXPECT_TRUE(landed->IsPending()) << "the orc is still in the air";
    orc->SetState(DiceState::Rolling);
    orc->SetState(DiceState::Rolled);
    EXPECT_TRUE(landed->IsResolved());
    EXPECT_TRUE(framerate->high.empty());

    controller->Release();
    EXPECT_EQ(knight->State(), DiceState::Resting);
    EXPECT_FALSE(controller->Controlling());
    knight->SetState(DiceState::Rolling);
    EXPECT_TRUE(framerate->high.empty()) << "released dice are no longer followed";
}

TEST_F(MetaDiceControllerTest, AReleaseWithoutControlOnlyWithdrawsTheFrameRate) {
    // The test asks in the controller's own name, so the emptied set shows that Release withdraws
    // the request even though Control never ran.
    framerate->RequestHighLimit(plat::Ref<plat::Object>(controller), true);
    controller->Release();
    EXPECT_TRUE(framerate->high.empty());
    EXPECT_FALSE(controller->Controlling());
}

}  // namespace
}  // namespace Harrowdel::testing
