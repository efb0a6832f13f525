/*
 * Checks how the text of a social activity is turned into chat items and bulletin posts. Chat text
 * is a type name, a colon and a payload, and the builders write the same form the reader takes
 * apart. Bulletin text holds an optional layout line and blocks for several languages, from which
 * the current language picks the title and the body. A bulletin's button adds a reward or an
 * address, and the age of a post, its kind and an open reward decide whether it is unread.
 */
#include "game/social/social_posts.h"

#include <gtest/gtest.h>

#include "game/localization/lang_base.h"

namespace Harrowdel {
namespace {

// French is a known language with an empty table, so a test can choose a language for which the
// bulletin has no block. English is set last and is the one in force unless a test changes it.
class PostLang : public kestrel::LangBase {
  public:
    PostLang() : LangBase(true, kestrel::SystemLanguage::English) {
        AddTable("en", {{"ClaimNow", "Claim now"}});
        AddTable("de", {{"ClaimNow", "Jetzt holen"}});
        AddTable("fr", {});
        SetLanguage("en");
    }
};

// The time is in Unix seconds, the same scale as UnixTime below, so the two can be compared
// directly.
SocialActivity Activity(std::string text, std::int64_t createdAt = 1000) {
    SocialActivity activity;
    activity.id = "a1";
    activity.text = std::move(text);
    activity.author.displayName = "Ann";
    activity.createdAt = createdAt;
    return activity;
}

kestrel::util::DateTime UnixTime(std::int64_t seconds) {
    return {kestrel::util::kUnixEpochTicks + seconds * kestrel::util::kTicksPerSecond,
            kestrel::util::DateTimeKind::Utc};
}

TEST(ChatPostItemTest, TextsReadAsTheirTypeAndPayload) {
    struct Case {
        const char* text;
        ChatItemType type;
        const char* payload;
        const char* target;
    };
    // The text is split at its first colon, and the part before it must be exactly a type name,
    // otherwise the whole text is a message. "Message:a:b" therefore keeps "a:b", and "hello:
    // world" stays whole. Only a kick has its payload split again, into "Bob" and the target
    // "123".
    const Case cases[] = {
        {"Kick:Bob:123", ChatItemType::Kick, "Bob", "123"},
        {"hello: world", ChatItemType::Message, "hello: world", ""},
        {"Message:a:b", ChatItemType::Message, "a:b", ""},
        {"no separator", ChatItemType::Message, "no separator", ""},
        {"JoinRequest:p7", ChatItemType::JoinRequest, "p7", ""},
        {"RequestResponse:g1:secret", ChatItemType::RequestResponse, "g1:secret", ""},
        {"Join:", ChatItemType::Join, "", ""},
        {"TitanReport:Golem:3:1000:250", ChatItemType::TitanReport, "Golem:3:1000:250", ""},
        {"kick:Bob:123", ChatItemType::Message, "kick:Bob:123", ""},  // names match exactly
        {"9:Bob:123", ChatItemType::Message, "9:Bob:123", ""},        // numbers are no names
    };
    for (const Case& c : cases) {
        auto item = ChatPostItem::Create(Activity(c.text), {}, false);
        ASSERT_TRUE(item) << c.text;
        EXPECT_EQ(item->ItemType(), c.type) << c.text;
        EXPECT_EQ(item->Text(), c.payload) << c.text;
        EXPECT_EQ(item->TargetProfileId(), c.target) << c.text;
    }
}

TEST(ChatPostItemTest, KicksAndResponsesWithoutTheirInnerSeparatorAreDropped) {
    // These begin with a valid type name, so they do not fall back to a plain message. Without the
    // second colon no item is made at all.
    for (const char* text : {"Kick:123", "Kick:", "RequestResponse:g1", "RequestResponse:"})
        EXPECT_FALSE(ChatPostItem::Create(Activity(text), {}, false)) << text;
}

TEST(ChatPostItemTest, BuildersWriteWhatTheReaderReadsBack) {
    // The colon is taken out of the name, since the reader would otherwise end the name there:
    // "B:ob" is written as "Bob".
    EXPECT_EQ(ChatPostItem::KickString("B:ob", "123"), "Kick:Bob:123");
    EXPECT_EQ(ChatPostItem::MessageString("hi"), "Message:hi");
    EXPECT_EQ(ChatPostItem::JoinRequestString("p1"), "JoinRequest:p1");
    EXPECT_EQ(ChatPostItem::HideRequestString("p1"), "HideRequest:p1");
    EXPECT_EQ(ChatPostItem::RequestResponseString("g1", "pw"), "RequestResponse:g1:pw");
    EXPECT_EQ(ChatPostItem::ActivityString(ChatItemType::Leave), "Leave:");
    std::string guild, password;
    // Only the first colon separates here, so the password may hold colons itself: "g1:p:w" gives
    // "g1" and "p:w".
    EXPECT_TRUE(ChatPostItem::ParseAcceptRequestString("g1:p:w", guild, password));
    EXPECT_EQ(guild, "g1");
    EXPECT_EQ(password, "p:w");
    EXPECT_FALSE(ChatPostItem::ParseAcceptRequestString("g1", guild, password));

    std::string report =
        ChatPostItem::TitanReportString("Golem", 3, 1000, 250, {{"A:nn", "u1", 300}, {"Bo", "u2", 450}});
    // Each contributor adds three fields to the end, and colons are dropped from their names too.
    // Such a colon would shift all the fields after it.
    EXPECT_EQ(report, "TitanReport:Golem:3:1000:250:Ann:u1:300:Bo:u2:450");
    auto item = ChatPostItem::Create(Activity(report), {}, true);
    std::optional<TitanReportData> data;
    // Text() has already lost the "TitanReport:" in front, and the parser expects it that way.
    ASSERT_TRUE(ChatPostItem::TryParseTitanReport(item->Text(), data));
    EXPECT_EQ(data->titanName, "Golem");
    EXPECT_EQ(data->titanTier, 3);
    EXPECT_EQ(data->remainingHp, 250);
    EXPECT_EQ(*data->contributors, (std::vector<TitanContributor>{{"Ann", "u1", 300}, {"Bo", "u2", 450}}));
}

TEST(ChatPostItemTest, BrokenTitanReportsAreRefused) {
    std::optional<TitanReportData> data;
    // The cases are a missing field, a tier that is no number, a second contributor with two
    // fields of three, and a last field that is no number. One bad contributor refuses the whole
    // report, and the data stays empty.
    for (const char* text :
         {"Golem:3:1000", "Golem:x:1000:250", "Golem:3:1000:250:Ann:u1:300:Bo:u2", "Golem:3:1000:250:Ann:u1:lots"}) {
        EXPECT_FALSE(ChatPostItem::TryParseTitanReport(text, data)) << text;
        EXPECT_FALSE(data) << text;
    }
    ASSERT_TRUE(ChatPostItem::TryParseTitanReport("Golem:3:1000:250", data));
    // A report without contributors is valid. Its list is there but empty, so it can be read
    // without a check for absence.
    EXPECT_TRUE(data->contributors->empty());
}

TEST(ChatPostItemTest, RequestsNeverCountAsUnread) {
    // With the last read at 500, the message from 1000 is unread and the one from 400 is not. Both
    // requests are from 1000 as well, so it is their type that keeps them out.
    auto lastRead = UnixTime(500);
    EXPECT_TRUE(ChatPostItem::Create(Activity("Message:hi", 1000), {}, false)->IsUnread(lastRead));
    EXPECT_FALSE(ChatPostItem::Create(Activity("Message:hi", 400), {}, false)->IsUnread(lastRead));
    EXPECT_FALSE(ChatPostItem::Create(Activity("JoinRequest:p1", 1000), {}, false)->IsUnread(lastRead));
    EXPECT_FALSE(ChatPostItem::Create(Activity("HideRequest:p1", 1000), {}, false)->IsUnread(lastRead));
}

TEST(BulletinPostItemTest, TheBlockOfThePlayersLanguageWinsAndTheFirstIsTheDefault) {
    auto lang = plat::New<PostLang>();
    // After the layout line each block is a language marker, a title line and the body, which may
    // run over several lines up to the next marker.
    const std::string text = "{layout=wide}\n{en}\nNews\nLine 1\nLine 2\n{de}\nNeues\nZeile";
    lang->SetLanguage("de");
    auto german = plat::New<BulletinPostItem>(Activity(text), *lang, false);
    EXPECT_EQ(german->Layout(), "wide");
    EXPECT_EQ(german->Title(), "Neues");
    EXPECT_EQ(german->Text(), "Zeile");
    // No {fr} block exists, so the first block in the text is used, here the English one.
    lang->SetLanguage("fr");
    auto french = plat::New<BulletinPostItem>(Activity(text), *lang, false);
    EXPECT_EQ(french->Title(), "News");
    EXPECT_EQ(french->Text(), "Line 1\nLine 2");

    // A title with no body is not shown as a title: both texts leave title and body empty and the
    // layout unset.
    for (const char* empty : {"\n\n\n", "Only a title"}) {
        auto item = plat::New<BulletinPostItem>(Activity(empty), *lang, false);
        EXPECT_EQ(item->Title(), "") << empty;
        EXPECT_EQ(item->Text(), "") << empty;
        EXPECT_FALSE(item->Layout()) << empty;
    }
}

TEST(BulletinPostItemTest, AClaimButtonTakesTheFirstEntryWithARewardAndANumber) {
    auto lang = plat::New<PostLang>();
    struct Case {
        std::vector<std::pair<std::string, std::string>> data;
        RewardType type;
        int amount;
        const char* dice;
    };
    // Names match in any case, and a shard's die type follows its single underscore. Entries with
    // an unknown name or an amount that is no number are passed over, so "foo" gives way to
    // "diamond". If no entry fits, as with "Shard_fire_imp", the result is Energy with an amount
    // of 0, so the type alone does not prove a reward.
    const Case cases[] = {
        {{{"gold", "100"}}, RewardType::Gold, 100, ""},
        {{{"Shard_fire_imp", "5"}}, RewardType::Energy, 0, ""},  // two '_': no die type
        {{{"SHARD_imp", "5"}}, RewardType::Shard, 5, "imp"},
        {{{"foo", "7"}, {"diamond", "3"}}, RewardType::Diamond, 3, ""},
        {{{"gold", "many"}, {"energy", "2"}}, RewardType::Energy, 2, ""},
    };
    for (const Case& c : cases) {
        // The {en} marker matters for the button too: with it, the title "ClaimNow" is looked up
        // in the language table and becomes "Claim now".
        SocialActivity activity = Activity("{en}\nGift\nFor you");
        activity.button = ActivityButton{"ClaimNow", "claim", c.data};
        auto item = plat::New<BulletinPostItem>(activity, *lang, false);
        EXPECT_EQ(item->ButtonType(), PostButtonType::Claim);
        EXPECT_EQ(item->ButtonRewardType(), c.type) << c.data.front().first;
        EXPECT_EQ(item->ButtonRewardAmount(), c.amount) << c.data.front().first;
        EXPECT_EQ(item->RewardDice(), c.dice) << c.data.front().first;
        EXPECT_EQ(item->ButtonText(), "Claim now");
    }
}

TEST(BulletinPostItemTest, ButtonsLikesAndUnreadUnclaimedRewards) {
    auto lang = plat::New<PostLang>();
    SocialActivity link = Activity("Plain\nBody", 100);
    link.button = ActivityButton{"ClaimNow", "OPEN_URL", {{"$url", "https://example.test/news"}}};
    // Only the "like" reactions are counted, so the result is 12 and not 15.
    link.reactionCounts = {{"like", 12}, {"heart", 3}};
    link.myReactions = {"like"};
    auto item = plat::New<BulletinPostItem>(link, *lang, true);
    EXPECT_EQ(item->ButtonType(), PostButtonType::Open_url);
    EXPECT_EQ(item->ButtonUrl(), "https://example.test/news");
    EXPECT_EQ(item->ButtonText(), "ClaimNow");  // no language marker: the title as it stands
    EXPECT_EQ(item->LikesCount(), 12);
    EXPECT_TRUE(item->IsLikedByMe());
    EXPECT_FALSE(item->IsUnread(UnixTime(500)));

    SocialActivity gift = Activity("Plain\nBody", 100);
    gift.button = ActivityButton{"Take", "Claim", {{"gold", "5"}}};
    // The gift is from 100 and was last read at 500, so by age it is read. With the flag false its
    // reward is still open and keeps it unread; with true only the age counts.
    EXPECT_TRUE(plat::New<BulletinPostItem>(gift, *lang, false)->IsUnread(UnixTime(500)));
    EXPECT_FALSE(plat::New<BulletinPostItem>(gift, *lang, true)->IsUnread(UnixTime(500)));
    // An action that matches no button type gives None and does not throw. "claim", "Claim" and
    // "OPEN_URL" above show that case is ignored.
    gift.button->actionType = "dance";
    EXPECT_EQ(plat::New<BulletinPostItem>(gift, *lang, false)->ButtonType(), PostButtonType::None);
}

}  // namespace
}  // namespace Harrowdel
