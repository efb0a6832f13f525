// The notice after an update: which set of texts it takes for a version, its pages turned by the bottom button, and
// its diamonds given with the version's mark in one save, once however often the last button is pressed.
#include <gtest/gtest.h>

#include <memory>

#include "dialog_fixture.h"
#include "game/dialogs/version_notice_dialog.h"
#include "game/player/json_adapter.h"
#include "game/player/version_notice_mark.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel::testing {
namespace {

// Remembers what the record held at each write.
struct RecordingStorage : plat::Object, kestrel::sync::ISyncService {
    std::shared_ptr<Player> record;
    // The diamonds, and whether the 2.3.0 notice still waited, at each write.
    std::vector<std::pair<int, bool>> writes;
    plat::Ref<plat::Promise<bool>> Load(plat::Ref<kestrel::sync::ISyncableResult>,
                                        kestrel::network::RetryPolicyPtr) override {
        auto found = plat::MakePromise<bool>();
        found->Resolve(true);
        return found;
    }
    plat::Ref<plat::Promise<>> Save(plat::Ref<kestrel::sync::ISyncableResult>,
                                    kestrel::network::RetryPolicyPtr) override {
        writes.emplace_back(record->resources.Diamonds(), VersionNoticeMark::IsDue(*record, "2.3.0"));
        auto written = plat::MakePromise<>();
        written->Resolve();
        return written;
    }
};

// Gives into the record, as the game's inventory does.
struct RecordWallet : plat::Object, IInventoryController {
    std::shared_ptr<Player> record;
    bool Has(const GameResources&) const override { return true; }
    void Add(RewardType type, int amount, ResourceSource) override {
        if (type == RewardType::Diamond) record->resources.SetDiamonds(record->resources.Diamonds() + amount);
    }
    UndoAction AddShardsToDice(const std::string&, int, ResourceSource) override {
        return [] {};
    }
    UndoAction Add(int, ResourceSource) override {
        return [] {};
    }
    UndoAction Add(const GameResources&, ResourceSource) override {
        return [] {};
    }
    bool Consume(const GameResources&, ResourceSink, std::shared_ptr<Dice>) override { return true; }
    int GetGold() const override { return 0; }
    int GetDiamonds() const override { return record->resources.Diamonds(); }
    void AddEnergy(int, ResourceSource) override {}
    bool ConsumeEnergy(int, ResourceSink) override { return true; }
    int GetEnergy() const override { return 0; }
    UndoAction AddLegacyOffer() override {
        return [] {};
    }
    plat::Ref<plat::Promise<>> Ready() const override { return plat::MakePromise<>(); }
};

class VersionNoticeTest : public DialogFixture {
  protected:
    VersionNoticeTest() {
        storage = plat::New<RecordingStorage>();
        context->Injection().Bind<kestrel::sync::ISyncService>().ToValue(
            plat::Ref<kestrel::sync::ISyncService>(storage));
        player = plat::New<kestrel::sync::Syncable<Player>>();
        context->Injection().Inject(*player);
        auto record = std::make_shared<Player>();
        record->resources.SetDiamonds(100);
        VersionNoticeMark::MarkDue(*record, "2.3.0");
        storage->record = record;
        player->Initialize(record);
        auto wallet = plat::New<RecordWallet>();
        wallet->record = record;
        context->Injection().Bind<IInventoryController>().ToValue(plat::Ref<IInventoryController>(wallet));
        context->Injection().Bind<kestrel::sync::ISyncable<Player>>().ToValue(
            plat::Ref<kestrel::sync::ISyncable<Player>>(player));
    }
    plat::Ref<VersionNoticeDialog> Open(VersionNotice notice) {
        answer = Get<IVersionNoticeDialog>()->DirectOpen(std::move(notice));
        Frames(4);
        return plat::Cast<VersionNoticeDialogProxy>(Get<IVersionNoticeDialog>())->Instance();
    }
    static bool Shown(const plat::Ref<plat::GameObject>& object) { return object && object->ActiveSelf(); }

    plat::Ref<RecordingStorage> storage;
    plat::Ref<kestrel::sync::Syncable<Player>> player;
    CloseActionPromise answer;
};

TEST_F(VersionNoticeTest, AVersionTakesItsOwnSetAndAnUnwrittenOneTheDefault) {
    struct Case {
        AppVersion version;
        std::size_t pages;
        int diamonds;
        std::string firstButton;
    };
    for (const Case& c : {Case{{2, 3, 0}, 3, 10, "NEXT"}, Case{{2, 5, 1}, 1, 30, "THANKS"},
                          Case{{4, 1, 0}, 2, 0, "NEXT"}, Case{{9, 9, 0}, 1, 10, "CHEERS"}}) {
        SCOPED_TRACE(c.version.ToString());
        VersionNotice notice = VersionNotice::For(*context->lang, c.version);
        EXPECT_EQ(notice.version, c.version.ToString());
        EXPECT_EQ(notice.title, "NOTICE");
        ASSERT_EQ(notice.pages.size(), c.pages);
        EXPECT_EQ(notice.diamonds, c.diamonds);
        EXPECT_EQ(notice.pages[0].button, c.firstButton);
        for (const auto& page : notice.pages) EXPECT_FALSE(page.message.empty());
    }
}

// The notice waits only where an update marked it, until its end is read; a read notice is not marked again.
TEST_F(VersionNoticeTest, ANoticeIsDueFromItsUpdateUntilItsEndIsRead) {
    Player record;
    EXPECT_FALSE(VersionNotice::IsDue(record, {2, 3, 0})) << "a record from before the mark has nothing waiting";
    VersionNoticeMark::MarkDue(record, "2.3.0");
    EXPECT_TRUE(VersionNotice::IsDue(record, {2, 3, 0}));
    EXPECT_FALSE(VersionNotice::IsDue(record, {2, 4, 0}));
    VersionNoticeMark::MarkSeen(record, "2.3.0");
    VersionNoticeMark::MarkDue(record, "2.3.0");
    EXPECT_FALSE(VersionNotice::IsDue(record, {2, 3, 0}));
    // The mark is one of the record's read messages, so the record keeps its keys and reads back with it.
    JsonLibJson json;
    VersionNoticeMark::MarkDue(record, "2.4.0");
    Player back = json.Deserialize<Player>(json.Serialize(record));
    EXPECT_FALSE(VersionNotice::IsDue(back, {2, 3, 0}));
    EXPECT_TRUE(VersionNotice::IsDue(back, {2, 4, 0}));
}

TEST_F(VersionNoticeTest, PagesTurnThenTheLastButtonGivesTheGiftAndTheMarkInOneSaveOnce) {
    VersionNotice notice = VersionNotice::For(*context->lang, {2, 3, 0});
    auto dialog = Open(notice);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->noticeTitle->Content(), "NOTICE");
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(dialog->message->Content(), notice.pages[page].message);
        EXPECT_EQ(dialog->BottomButtonText(), notice.pages[page].button);
        EXPECT_EQ(Shown(dialog->diamonds), page == 2);
        EXPECT_TRUE(storage->writes.empty());
        if (page < 2) {
            dialog->BottomButton()->Press();
            Frames(2);
        }
    }
    EXPECT_EQ(dialog->diamondsAmount->Content(), "10");
    Escape();  // read to its end: the back key does not close it
    Frames(2);
    EXPECT_TRUE(answer->IsPending());

    dialog->BottomButton()->Press();
    dialog->BottomButton()->Press();
    Frames(30);
    EXPECT_FALSE(answer->IsPending());
    ASSERT_EQ(storage->writes.size(), 1u);
    EXPECT_EQ(storage->writes[0], std::make_pair(110, false));

    // Shown again for the same version (as after a restart that the save outran), it gives nothing more.
    dialog = Open(notice);
    ASSERT_TRUE(dialog);
    for (int page = 0; page < 3; ++page) {
        dialog->BottomButton()->Press();
        Frames(2);
    }
    Frames(30);
    EXPECT_FALSE(answer->IsPending());
    EXPECT_EQ(player->Data()->resources.Diamonds(), 110);
}

}  // namespace
}  // namespace Harrowdel::testing
