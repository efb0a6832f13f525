// The map's quest sniffer: the dice and player-level signals refresh the quests, the dialogs frame the progress the
// toasts announce once the last one has closed, and the first scene left ends all of it.
#include <gtest/gtest.h>

#include "../stub_quest_service.h"
#include "framework/engine/level_loader.h"
#include "game/dialogs/dialog_stack.h"
#include "game/quests/screens/quest_sniffer.h"
#include "platform/scene/engine.h"
#include "tests/game/dialogs/stub_dialog.h"

namespace Harrowdel::testing {
namespace {

// Runs a MetaQuestSniffer over doubles that count what it asks of them: snapshots, toast requests
// and quest refreshes. The fixture brings up the Meta scene, then makes the sniffer, and
// afterwards plays dialogs and signals by hand through the same DialogStack and signal objects the
// sniffer was given. The first dialog opened leads to a snapshot, the last one closed passes the
// delta to the toaster, and loading Level ends these reactions.
class CountingDelta : public plat::Object, public IQuestProgressDelta {
  public:
    // Gives the same one-entry map at each call, so a toast request made from it has size 1.
    const plat::OrderedMap<std::string, int>& GetProgressDelta() override {
        ++deltas;
        return delta;
    }
    void TakeSnapshot() override { ++snapshots; }
    plat::OrderedMap<std::string, int> delta{{"ft/0", 1}};
    int snapshots = 0, deltas = 0;
};

class CountingToaster : public plat::Object, public IToasterContainer {
  public:
    bool Skip() const override { return false; }
    void SetSkip(bool) override {}
    // Keeps only the size of the delta; the length of the list is then the number of requests.
    void RequestUpdate(const QuestProgressMap& delta) override { requests.push_back(delta.size()); }
    std::vector<std::size_t> requests;
};

class QuestSnifferTest : public ::testing::Test {
  protected:
    // The map scene is up before the sniffer exists, so the change to Level is the first one it
    // can see. The signals are set before it too: no test starts the sniffer by a further call, so
    // it must find them when constructed.
    QuestSnifferTest() {
        engine.Scenes().Register("Meta", [](plat::Scene&) {});
        engine.Scenes().Register("Level", [](plat::Scene&) {});
        loader->Load("Meta", false);
        engine.Frame();
        stack->dialogCountSignal.Set(plat::New<DialogCountSignal>());
        dice->levelChanged.Set(plat::New<DiceLevelChangedSignal>());
        dice->evoChanged.Set(plat::New<DiceEvolutionChangedSignal>());
        sniffer = plat::New<MetaQuestSniffer>(dice, playerLevel, stack, toaster, delta, quests, loader);
    }
    // The dialog is kept so that Close can hand the stack the very object that was opened.
    void Open() { stack->DialogOpened(plat::Ref<IDialog>(dialogs.emplace_back(plat::New<StubDialog>()))); }
    // Closes the newest dialog first and needs an earlier Open, since back() on an empty vector is
    // undefined.
    void Close() {
        stack->DialogClosed(plat::Ref<IDialog>(dialogs.back()));
        dialogs.pop_back();
    }
    // One dispatch of each signal, so a round adds three refreshes while the sniffer listens.
    void Signals() {
        dice->LevelChanged().Dispatch();
        dice->EvolutionChanged().Dispatch("knight");
        playerLevel->Dispatch(4);
    }

    // Declared ahead of the objects that work with it, so it is destroyed after them.
    plat::Engine engine{plat::EngineOptions{}};
    plat::Ref<kestrel::engine::EngineLevelLoader> loader = plat::New<kestrel::engine::EngineLevelLoader>(nullptr);
    plat::Ref<StubQuestService> quests = plat::New<StubQuestService>();
    plat::Ref<DialogStack> stack = plat::New<DialogStack>();
    plat::Ref<DiceSignals> dice = plat::New<DiceSignals>();
    plat::Ref<PlayerLevelSignal> playerLevel = plat::New<PlayerLevelSignal>();
    plat::Ref<CountingDelta> delta = plat::New<CountingDelta>();
    plat::Ref<CountingToaster> toaster = plat::New<CountingToaster>();
    plat::Ref<MetaQuestSniffer> sniffer;
    std::vector<plat::Ref<StubDialog>> dialogs;
};

TEST_F(QuestSnifferTest, DiceAndPlayerLevelChangesRefreshTheQuestsUntilTheMapIsLeft) {
    Signals();
    EXPECT_EQ(quests->refreshes, 3);
    // No frame runs after this load: the sniffer has to let go during the call itself. If it still
    // listened, the second round would bring the count to 6.
    loader->Load("Level", false);
    EXPECT_TRUE(sniffer->SceneLeft());
    Signals();
    EXPECT_EQ(quests->refreshes, 3);
}

TEST_F(QuestSnifferTest, TheFirstDialogTakesTheSnapshotAndTheLastToCloseAsksForTheToasts) {
    Open();
    Open();  // a second dialog over the first keeps the first one's snapshot
    EXPECT_EQ(delta->snapshots, 1);
    EXPECT_TRUE(sniffer->HoldsSnapshot());
    Close();
    EXPECT_TRUE(toaster->requests.empty()) << "a dialog is still open";
    Close();
    EXPECT_EQ(toaster->requests, std::vector<std::size_t>{1});
    EXPECT_FALSE(sniffer->HoldsSnapshot());
    // The next dialog frames a new snapshot.
    Open();
    Close();
    EXPECT_EQ(delta->snapshots, 2);
    EXPECT_EQ(toaster->requests.size(), 2u);
}

TEST_F(QuestSnifferTest, DialogsThatComeAndGoAsTheMapIsLeftNeitherSnapshotNorToast) {
    Open();
    loader->Load("Level", false);
    Close();
    // The stack is empty again here, so on the map this dialog would count as a first one and take
    // snapshot 2.
    Open();
    EXPECT_EQ(delta->snapshots, 1) << "the snapshot taken as the map was left would be replaced";
    EXPECT_TRUE(toaster->requests.empty()) << "toasts asked for a map that is going";
}

}  // namespace
}  // namespace Harrowdel::testing
