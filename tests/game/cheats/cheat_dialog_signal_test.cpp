// The cheat dialog's signal: it asks for no dialog while cheats are off, and otherwise hands on the title, the items
// and the close action with the dialog stacked over the others.
#include <gtest/gtest.h>

#include "game/cheats/cheat_dialog.h"

namespace Harrowdel::Cheat {
namespace {

class Heard : public plat::Object {
  public:
    void On(DialogOptions, std::string title, CheatList items, std::function<void()> onClose, bool standalone) {
        ++count;
        this->title = title;
        this->items = items.size();
        this->standalone = standalone;
        if (onClose) onClose();
    }
    int count = 0;
    std::string title;
    std::size_t items = 0;
    bool standalone = true;
};

class CheatDialogSignalTest : public ::testing::Test {
  protected:
    void TearDown() override { UIToggler::CheatsOn = true; }
};

TEST_F(CheatDialogSignalTest, AsksForNoDialogWhileCheatsAreOffAndOtherwiseHandsEverythingOn) {
    auto signal = plat::New<CheatDialogSignal>();
    auto heard = plat::New<Heard>();
    signal->AddListener(heard.Get(), &Heard::On);
    CheatList items{std::make_shared<CheatText>("-- DIARY --", 64),
                    std::make_shared<CheatButton>("Clear All", [](CheatDialog&) {})};
    bool closed = false;

    UIToggler::CheatsOn = false;
    EXPECT_FALSE(signal->Dispatch("Journal", items, [&closed] { closed = true; }));
    EXPECT_EQ(heard->count, 0);

    UIToggler::CheatsOn = true;
    EXPECT_TRUE(signal->Dispatch("Journal", items, [&closed] { closed = true; }));
    EXPECT_EQ(heard->count, 1);
    EXPECT_EQ(heard->title, "Journal");
    EXPECT_EQ(heard->items, 2u);
    EXPECT_FALSE(heard->standalone);
    EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace Harrowdel::Cheat
