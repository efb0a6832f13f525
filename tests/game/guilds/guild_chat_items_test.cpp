// The guild chat's items, from content: which post makes which item, the leader's join requests and their hiders,
// the order of the list and the relative time stamps, in the off-screen host.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/guilds/screens/guild_chat_items.h"
#include "game/localization/lang.h"
#include "platform/content/template_instance.h"
#include "platform/doc/asset_database.h"
#include "platform/host/host.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/text/outside_text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_text.h"
#include "platform/world/sprite_library.h"
#include "tests/support/build_data.h"

namespace Harrowdel {
namespace {

namespace fs = std::filesystem;
using kestrel::util::DateTime;

// Counts minutes from the same base second that Post uses, so At(130) is exactly 30 minutes after
// a post made with minutes = 100.
DateTime At(int minutes) {
    return {
        kestrel::util::kUnixEpochTicks + std::int64_t(1'700'000'000 + minutes * 60) * kestrel::util::kTicksPerSecond,
        kestrel::util::DateTimeKind::Utc};
}

// Builds a post from raw feed text. The word before the first colon of the text selects the kind
// of post, and the number of minutes sets its age relative to At.
plat::Ref<IChatPostItem> Post(const std::string& id, const std::string& text, int minutes, bool own = false,
                              const std::string& author = "Ann") {
    SocialActivity activity;
    activity.id = id;
    activity.text = text;
    activity.author.displayName = author;
    activity.createdAt = 1'700'000'000 + std::int64_t(minutes) * 60;
    return ChatPostItem::Create(activity, {}, own);
}

// Runs the list in an off-screen host with a virtual clock and no audio. SetUp registers a scene
// whose builder creates the list and its templates, loads it and draws one frame, so tests start
// with a list that is ready for CreateChatItem.
class GuildChatTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::path data = plat::testing::BuildDataDir();
        // The fonts are optional: without the directory the tests still run, since they check
        // contents and states and not pixels.
        if (fs::exists(data / "fonts")) host.LoadFonts(data / "fonts");
        plat::SpriteLibrary::SetSharedRoot(data / "art");
        // The builder captures the fixture and fills its list and lang members, so neither may be
        // used before the scene has been built.
        host.Engine().Scenes().Register("chat", [this](plat::Scene&) {
            auto canvas = plat::GameObject::CreateUi("Canvas");
            canvas->AddComponent<plat::Canvas>();
            auto listObject = plat::GameObject::CreateUi("List");
            listObject->Transform().SetParent(&canvas->Transform(), false);
            auto rect = listObject->GetComponent<plat::RectTransform>();
            rect->SetSizeDelta({900, 1600});
            listObject->AddComponent<plat::VerticalLayoutGroup>();
            list = listObject->AddComponent<GuildChatList>();
            list->SetRequiresContext(false);
            list->container = rect;
            lang = plat::New<Lang>();
            lang->SetLanguage("en");
            list->Lang.Set(plat::Ref<ILang>(lang));
            // Every template becomes a child of the list's own object, the same parent that is set
            // as the list's container.
            auto make = [&](const char* name) {
                plat::InstanceOptions options;
                options.parent = &listObject->Transform();
                return plat::InstantiateTemplate(assets, name, options);
            };
            list->ownMessageTemplate = make("templates/guilds/chat_bubble_own")->GetComponent<SpeechBubble>();
            list->otherMessageTemplate = make("templates/guilds/chat_bubble_other")->GetComponent<SpeechBubble>();
            list->activityTemplate = make("templates/guilds/chat_activity")->GetComponent<ChatActivityItem>();
            list->joinRequestTemplate = make("templates/guilds/chat_join_request")->GetComponent<ChatJoinRequest>();
            list->joinRequestHiderTemplate =
                make("templates/guilds/chat_join_request_hider")->GetComponent<ChatJoinRequestHider>();
            list->titanReportTemplate = make("templates/guilds/chat_titan_report")->GetComponent<ChatTitanReport>();
            // Comes after all six templates are assigned. They are live objects under the list and
            // would otherwise show up among the chat's items.
            list->HideTemplates();
        });
        host.Engine().Scenes().LoadScene("chat");
        Frame();
        // Stops the test here if the scene builder did not run, because every test dereferences
        // the list.
        ASSERT_TRUE(list);
    }
    void Frame() {
        host.PumpEvents();
        host.RenderFrame();
        host.Present();
    }
    // Keeps one slot per post, with an empty reference where a post makes no item, so items[i]
    // always belongs to posts[i].
    std::vector<plat::Ref<ChatItem>> Items(const std::vector<plat::Ref<IChatPostItem>>& posts) {
        std::vector<plat::Ref<ChatItem>> items;
        for (const auto& post : posts) items.push_back(list->CreateChatItem(post));
        return items;
    }
    // The child may be a path such as "Bubble/Message". The item must not be empty and the child
    // must exist with a text component, as nothing is checked on the way.
    static std::string TextOf(const plat::Ref<ChatItem>& item, const char* child) {
        return item->GameObject().FindChild(child)->GetComponent<plat::Text>()->Content();
    }

    // Declared first and so destroyed last: the references to the list and the language, and the
    // asset database and sprite library, go before the host does.
    plat::Host host{{.windowSize = {540, 960}, .offscreen = true, .virtualClock = true, .audio = false}};
    plat::render::SpriteLibrary sprites{plat::testing::BuildDataDir()};
    plat::AssetDatabase assets{HARROWDEL_CONTENT_DIR};
    plat::Ref<GuildChatList> list;
    plat::Ref<Lang> lang;
};

TEST_F(GuildChatTest, EachPostKindMakesItsItem) {
    // One post of each kind, with two titan reports that differ in outcome. Indices 4 and 5, the
    // request response and the new dice, are expected to make no item at all.
    auto items = Items({Post("1", "Message:hello <b>all</b>", 0), Post("2", "Join:", 1, false, "<color=#FF0000>Bo"),
                        Post("3", "Leave:", 2), Post("4", "Kick:Cy:p3", 3), Post("5", "RequestResponse:g1:pw", 4),
                        Post("6", "NewDice:imp", 5), Post("7", "TitanReport:TitanFire:3:1000:0:Ann:u1:1000", 6),
                        Post("8", "TitanReport:TitanFire:3:1000:1", 7)});
    ASSERT_TRUE(plat::Cast<SpeechBubble>(items[0]));
    EXPECT_EQ(TextOf(items[0], "Bubble/Message"), "hello <b>all</b>");
    // Rich text is off for the bubble, so the tags a player types appear as plain characters
    // instead of making the text bold.
    EXPECT_FALSE(items[0]->GameObject().FindChild("Bubble/Message")->GetComponent<plat::Text>()->RichText());
    EXPECT_EQ(TextOf(items[1], "Message"), lang->PlayerJoinedMessage(plat::EscapeMarkup("<color=#FF0000>Bo")))
        << "a peer's name cannot colour the line";
    EXPECT_EQ(TextOf(items[2], "Message"), lang->PlayerLeftMessage("Ann"));
    EXPECT_EQ(TextOf(items[3], "Message"), lang->PlayerKickedMessage("Cy"));
    EXPECT_FALSE(items[4]);
    EXPECT_FALSE(items[5]);
    // The field after 1000 decides the outcome: 0 gives the success line and 1 the failure line.
    // The failed report also shows that the fields after it may be left out.
    EXPECT_EQ(TextOf(items[6], "Result"), lang->TitanChatReportSuccess(lang->TitanFire()));
    EXPECT_EQ(TextOf(items[7], "Result"), lang->TitanChatReportFailure(lang->TitanFire()));
    {
        // The expectation must exist before the item is created to catch the error. A report that
        // is cut short logs once and still yields an item, so the caller gets no empty slot for
        // it.
        plat::ExpectLoggedError logged("[GuildDialog] could not parse titan report");
        auto broken = list->CreateChatItem(Post("9", "TitanReport:TitanFire:3", 8));
        EXPECT_TRUE(broken);
        EXPECT_EQ(logged.Seen(), 1);
    }
}

TEST_F(GuildChatTest, HidersRetireTheRequestsBeforeThemAndOnlyTheLeaderSeesTheRest) {
    // Set before the items are created, because creation already looks at it: further down, a
    // request made while the flag is false starts out inactive.
    list->isLeader = true;
    auto items = Items({Post("1", "JoinRequest:p1", 0), Post("2", "JoinRequest:p2", 5), Post("3", "HideRequest:p1", 5),
                        Post("4", "HideRequest:p2", 5), Post("5", "JoinRequest:p1", 10), Post("6", "Message:hi", 11)});
    // The hider for p1 comes at minute 5, so p1's request from minute 0 is hidden and the one from
    // minute 10 stays. The request of p2 has the same minute as its hider and stays too, since
    // only strictly earlier requests are retired.
    list->RefreshLayout(items);
    EXPECT_FALSE(items[0]->GameObject().ActiveSelf()) << "asked before the hider";
    EXPECT_TRUE(items[1]->GameObject().ActiveSelf()) << "a hider at the same time does not hide";
    EXPECT_TRUE(items[4]->GameObject().ActiveSelf()) << "asked again after the hider";
    // Compares every neighbouring pair, including hidden requests and the hiders themselves, so
    // inactive items also keep their place among the siblings.
    for (std::size_t i = 1; i < items.size(); ++i)
        EXPECT_LT(items[i - 1]->GameObject().Transform().SiblingIndex(),
                  items[i]->GameObject().Transform().SiblingIndex())
            << "the list keeps the feed's order";

    list->isLeader = false;
    auto request = list->CreateChatItem(Post("7", "JoinRequest:p9", 12));
    EXPECT_FALSE(request->GameObject().ActiveSelf());
    items.push_back(request);
    // Losing leadership takes effect on existing items at the next layout: requests 1 and 4,
    // visible a moment ago, are hidden along with the new one at index 6, while the message at
    // index 5 remains.
    list->RefreshLayout(items);
    for (int i : {1, 4, 6}) EXPECT_FALSE(items[i]->GameObject().ActiveSelf()) << i;
    EXPECT_TRUE(items[5]->GameObject().ActiveSelf());

    // Clearing deactivates the items but leaves them usable, as the next layout brings the same
    // message object back.
    list->ClearChat();
    EXPECT_FALSE(items[5]->GameObject().ActiveSelf());
    list->RefreshLayout({items[5]});
    EXPECT_TRUE(items[5]->GameObject().ActiveSelf());
}

TEST_F(GuildChatTest, BubblesShowTheirAge) {
    using namespace std::chrono;
    struct Case {
        kestrel::util::TimeSpan age;
        std::string text;
    };
    // An age is cut down to its largest whole unit and not rounded: 90 minutes is 1 hour, and 59
    // minutes 30 seconds is 59 minutes. Less than a minute reads as now, and so does a negative
    // age, from a post dated ahead of the clock.
    const Case cases[] = {
        {hours(25), lang->ChatTimeDays(1)},    {minutes(90), lang->ChatTimeHours(1)},
        {minutes(61), lang->ChatTimeHours(1)}, {minutes(59) + seconds(30), lang->ChatTimeMinutes(59)},
        {seconds(59), lang->ChatTimeNow()},    {-hours(2), lang->ChatTimeNow()},
    };
    for (const Case& c : cases) EXPECT_EQ(ChatTimeText(*lang, c.age), c.text) << c.text;

    auto items = Items({Post("1", "Message:old", 0), Post("2", "Join:", 1), Post("3", "Message:new", 100, true)});
    // At minute 130 the first post is 130 minutes old, which gives 2 hours, and the last is 30
    // minutes old. The join line between them shows that a mixed list can be passed.
    list->RefreshTimeStamps(items, At(130));
    EXPECT_EQ(TextOf(items[0], "Time"), lang->ChatTimeHours(2));
    EXPECT_EQ(TextOf(items[2], "Time"), lang->ChatTimeMinutes(30));
}

}  // namespace
}  // namespace Harrowdel
