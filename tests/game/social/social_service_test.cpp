// The social service over a real login at the stand-in server: the database id it hands out makes the local profile.
#include "game/social/social_service_impl.h"

#include "game/dice/available_dice.h"
#include "game/level/board/dice/stat_counter.h"
#include "game/social/deep_link_handler.h"
#include "game/social/social_bindings.h"
#include "game/social/social_feed_client.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <stdexcept>

#include "game/localization/lang_base.h"
#include "platform/core/log.h"
#include "platform/core/resolved_promise.h"

#include "tests/game/player/sync/sync_fixture.h"
#include "tests/game/social/avatar_fixture.h"
#include "tests/support/assert_filled.h"

namespace Harrowdel {
namespace {

// A team's power as a sum the test can follow: ten a level, a hundred an evolution. It is ready once the dice
// catalogue would be.
struct TeamPower : StatCounter {
    // Left pending until a test resolves it, so that a service which counts too early is caught.
    plat::Ref<plat::Promise<>> ready = plat::MakePromise<>();
    plat::Ref<plat::Promise<>> Ready() const override { return ready; }
    int GetTotalPowerScore(const std::vector<Dice>& collected) override {
        int total = 0;
        for (const Dice& dice : collected) total += dice.Level() * 10 + dice.Evolution() * 100;
        return total;
    }
};

// What a claim pays, told to the test.
struct PaidInventory : plat::Object, IInventoryController {
    // One line per paid reward in call order; a reward added by type is written with its enum
    // number, such as the number of Gold followed by 100.
    std::vector<std::string> paid;
    bool Has(const GameResources&) const override { return true; }
    void Add(RewardType reward, int amount, ResourceSource) override {
        paid.push_back(fmt::format("{} {}", static_cast<int>(reward), amount));
    }
    UndoAction AddShardsToDice(const std::string& dice, int shards, ResourceSource) override {
        paid.push_back(fmt::format("{} shards of {}", shards, dice));
        return [] {};
    }
    UndoAction Add(int, ResourceSource) override {
        return [] {};
    }
    UndoAction Add(const GameResources&, ResourceSource) override {
        return [] {};
    }
    bool Consume(const GameResources&, ResourceSink, std::shared_ptr<Dice>) override { return false; }
    int GetGold() const override { return 0; }
    int GetDiamonds() const override { return 0; }
    void AddEnergy(int, ResourceSource) override {}
    bool ConsumeEnergy(int, ResourceSink) override { return false; }
    int GetEnergy() const override { return 0; }
    UndoAction AddLegacyOffer() override {
        return [] {};
    }
    plat::Ref<plat::Promise<>> Ready() const override { return plat::ResolvedPromise(); }
};

// Gives each test a logged-in database id from the sync fixture, a fresh player record, a
// collection of avatar pictures and a power counter. The services Make returns within one test
// share these, so what one service writes to the record another one would read.
class SocialServiceTest : public testing::SyncFixture {
  protected:
    void SetUp() override {
        SyncFixture::SetUp();
        // Resolved ahead of the tests, so portraits are there as soon as a service starts; a test
        // of a late collection needs a promise of its own.
        featurePromise->Resolve(feature);
        record = NewSyncable<Player>();
        record->Initialize(std::make_shared<Player>());
    }
    // Sets the dependencies the tests share but neither the inventory nor the feed, and leaves
    // Init to the caller, so a test can replace a dependency or look at the service before its
    // login.
    plat::Ref<SocialService> Make() {
        auto service = plat::New<SocialService>();
        service->DatabaseIdProvider.Set(databaseId);
        service->PlayerRecord.Set(record);
        service->Avatars.Set(avatars);
        service->ServerTime.Set(plat::New<kestrel::network::OfflineTime>());
        service->StatCounter.Set(power);
        return service;
    }
    Player& Data() { return *record->Data(); }

    // The order of these members matters: the collection is built from the pictures, and the
    // avatar service takes the promise, so each must be initialised before its user.
    testing::AvatarPictures pictures;
    plat::Ref<AvatarFeature> feature = pictures.Collection(4);
    AvatarFeaturePromise featurePromise = plat::MakePromise<plat::Ref<IAvatarFeature>>();
    plat::Ref<AvatarService> avatars =
        plat::New<AvatarService>(featurePromise, plat::New<OfflineFriendImageFetcher>(), nullptr);
    plat::Ref<kestrel::sync::Syncable<Player>> record;
    plat::Ref<TeamPower> power = plat::New<TeamPower>();
};

TEST_F(SocialServiceTest, TheLoggedInIdMakesAnAnonymousProfileThatIsTheSameEachRun) {
    const auto& stored = databaseId->Data();
    ASSERT_FILLED(stored);
    const std::string id = *stored;
    auto service = Make();
    int dispatched = 0;
    // Added ahead of Init so that the dispatch of the new profile is counted too.
    service->PlayerProfile().AddListener(service.Get(), [&](const ProfileRef&) { ++dispatched; });
    EXPECT_FALSE(service->IsReady());
    service->Init();
    ASSERT_TRUE(service->IsReady());
    ProfileRef profile = service->PlayerProfile().Data();
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->Id(), id);
    EXPECT_EQ(profile->PlayerId(), id);
    EXPECT_TRUE(std::regex_match(profile->Name(), std::regex("Player [0-9]{7}"))) << profile->Name();
    EXPECT_TRUE(profile->Avatar());
    // A profile without properties would read level 0, so the 1 shows that the service filled the
    // level in at login.
    EXPECT_EQ(profile->PlayerLevel(), 1);
    EXPECT_EQ(dispatched, 2) << "once for the profile, once for its avatar";

    // The identity's token is made with the deployment's key, never from the id alone.
    const auto& identity = service->Identity();
    ASSERT_FILLED(identity);
    EXPECT_EQ(identity->provider, "vellum_prod");
    EXPECT_EQ(identity->token, SocialService::LoginToken(id, GameSettings::Deployment().socialTokenKey));
    EXPECT_NE(SocialService::LoginToken(id, "another-key13"), identity->token);

    // The same id again changes nothing; a second service makes the same name and avatar.
    service->Login(id);
    // Compares references: a repeated login keeps the object, so holders of the old reference
    // still see later changes.
    EXPECT_EQ(service->PlayerProfile().Data(), profile);
    auto again = Make();
    again->Init();
    EXPECT_EQ(again->PlayerProfile().Data()->Name(), profile->Name());
    EXPECT_EQ(again->PlayerProfile().Data()->AvatarId(), profile->AvatarId());
}

// The map's marker of a player who never chose a portrait: the one picked from the id, also when the collection
// arrives after the login, as it may on a slow start.
TEST_F(SocialServiceTest, ThePortraitPickedFromTheIdIsTheSameWhenTheCollectionArrivesLate) {
    auto early = Make();
    early->Init();
    ProfileRef expected = early->PlayerProfile().Data();
    // Without a portrait here the last comparison of the test could pass with two empty sprites.
    ASSERT_TRUE(expected && expected->Avatar());

    AvatarFeaturePromise later = plat::MakePromise<plat::Ref<IAvatarFeature>>();
    auto service = Make();
    // Takes the place of the avatar service Make set and must come before Init, which asks for the
    // portrait.
    service->Avatars.Set(plat::New<AvatarService>(later, plat::New<OfflineFriendImageFetcher>(), nullptr));
    service->Init();
    plat::render::SpriteRef shown;
    service->PlayerProfile().AddListener(service.Get(), [&](const ProfileRef& p) { shown = p->Avatar(); });
    // The profile exists by now, but its portrait waits for the collection; resolving the promise
    // calls the listener again.
    EXPECT_FALSE(shown);
    later->Resolve(feature);
    EXPECT_EQ(service->PlayerProfile().Data()->AvatarId(), expected->AvatarId());
    EXPECT_EQ(shown, expected->Avatar());
}

TEST_F(SocialServiceTest, AStoredNameAndAvatarAreShownAndChangedOnlyWhenTheyDiffer) {
    // Written before Init, because the login takes name and avatar from the record when they are
    // there.
    Data().playerName = "Mira";
    Data().avatarId = "a2";
    auto service = Make();
    service->Init();
    ProfileRef profile = service->PlayerProfile().Data();
    EXPECT_EQ(profile->Name(), "Mira");
    EXPECT_EQ(profile->Avatar(), pictures.Picture(2));

    int dispatched = 0;
    service->PlayerProfile().AddListener(service.Get(), [&](const ProfileRef&) { ++dispatched; });
    // Set back so that a call made while the listener was being added does not count.
    dispatched = 0;
    EXPECT_TRUE(service->SetUserInfo("a2", "Mira")->IsResolved());
    EXPECT_EQ(dispatched, 0);
    // Name and avatar both change here, yet listeners are called once, and on the same profile
    // object the test took before.
    EXPECT_TRUE(service->SetUserInfo("a3", "Mira Fen")->IsResolved());
    EXPECT_EQ(Data().playerName, "Mira Fen");
    EXPECT_EQ(Data().avatarId, "a3");
    EXPECT_EQ(profile->Avatar(), pictures.Picture(3));
    EXPECT_EQ(dispatched, 1);
    EXPECT_TRUE(service->SetUserInfo("a3", "")->IsFailed());
}

TEST_F(SocialServiceTest, ProfileUpdatesNeedTheProfileAndCopyThePlayerRecord) {
    auto service = Make();
    // All of these run before Init. The 5 damage for b1 is refused here and must leave no trace:
    // the later sum for b1 is 100 + 50 = 150, not 155.
    for (auto promise :
         {service->UpdateProgress(), service->UpdatePlayerLevel(), service->UpdatePatronStatus(),
          service->UpdateActivity(), service->UpdateTitanScore(5, "b1"), service->SendMessage("hi", true)})
        EXPECT_EQ(promise->Failure().What(), "Profile not initialized");

    service->Init();
    auto* profile = dynamic_cast<SocialProfile*>(service->PlayerProfile().Data().Get());
    // The record changes first and the calls below copy from it, which is why they take no values.
    Data().progression.SetProgress(ProgressionMode::Normal, 14);
    Data().progression.SetProgress(ProgressionMode::Hard, 2);
    Data().playerLevel = 6;
    Data().spending.status = PlayerSpendingStatus::Spender;
    EXPECT_TRUE(service->UpdateProgress()->IsResolved());
    EXPECT_TRUE(service->UpdatePlayerLevel()->IsResolved());
    EXPECT_TRUE(service->UpdatePatronStatus()->IsResolved());
    EXPECT_EQ(profile->GetProgress(ProgressionMode::Normal), 14);
    EXPECT_EQ(profile->GetProgress(ProgressionMode::Hard), 2);
    EXPECT_EQ(profile->PlayerLevel(), 6);
    EXPECT_TRUE(profile->Patron());

    // Damage adds up within one titan battle and starts again with the next.
    service->UpdateTitanScore(100, "b1");
    service->UpdateTitanScore(50, "b1");
    EXPECT_EQ(profile->TitanDamage(), 150);
    // A new battle id replaces the sum instead of adding to it: 70, not 220.
    service->UpdateTitanScore(70, "b2");
    EXPECT_EQ(profile->TitanDamage(), 70);

    // With the profile there, the guild is the next thing checked, so the same call as above now
    // fails for another reason.
    EXPECT_EQ(service->SendMessage("hi", true)->Failure().What(), "Not joined to a guild");
}

// The profile's power is the whole collection's, counted once the dice catalogue is ready, and follows a level-up,
// an evolution and a new die.
TEST_F(SocialServiceTest, TheProfilesPowerFollowsTheDiceOnceTheCounterIsReady) {
    auto service = Make();
    // The profile is checked before the wait for the counter: this fails at once although ready is
    // still pending.
    EXPECT_EQ(service->UpdateTotalPower()->Failure().What(), "Profile not initialized");
    service->Init();
    ProfileRef profile = service->PlayerProfile().Data();
    // Level 1 and evolution 1 make 1 * 10 + 1 * 100 = 110 with this counter.
    Data().dice = {std::make_shared<Dice>("Ember", 1, 1, 0)};

    auto waiting = service->UpdateTotalPower();
    EXPECT_TRUE(waiting->IsPending()) << "counted before the catalogue was ready";
    EXPECT_EQ(profile->TotalPower(), 0);
    // Resolving runs the waiting count at once; the test needs no frames in between.
    power->ready->Resolve();
    EXPECT_TRUE(waiting->IsResolved());
    EXPECT_EQ(profile->TotalPower(), 110);

    struct Step {
        const char* what;
        std::function<void()> change;
        int power;
    };
    // The steps build on one another: level 3 gives 30 + 100 = 130, evolution 2 gives 30 + 200 =
    // 230, and Frost adds 10 + 100 for 340, so a change of their order breaks the numbers.
    for (const Step& step :
         {Step{"level-up", [&] { Data().dice[0]->SetLevel(3); }, 130},
          Step{"evolution", [&] { Data().dice[0]->SetEvolution(2); }, 230},
          Step{"new die", [&] { Data().dice.push_back(std::make_shared<Dice>("Frost", 1, 1, 1)); }, 340}}) {
        step.change();
        EXPECT_TRUE(service->UpdateTotalPower()->IsResolved()) << step.what;
        EXPECT_EQ(profile->TotalPower(), step.power) << step.what;
    }
}

TEST_F(SocialServiceTest, ProfilesComeFromTheCacheAndFriendsStayEmpty) {
    auto service = Make();
    service->Init();
    // Ids that nobody knows are left out of the result and do not fail the promise.
    auto none = service->GetProfiles({"x", "y"}, AvatarLoadingMode::LoadAndWait);
    ASSERT_TRUE(none->IsResolved());
    EXPECT_TRUE(std::get<0>(none->Result()).empty());

    // A generated profile also goes into the cache, which is how the lookup below finds it by id.
    ProfileRef a = service->GenerateFakeProfile("pa", 7, 300);
    ProfileRef b = service->GenerateFakeProfile("pb", 2, 40);
    EXPECT_EQ(a->PlayerLevel(), 7);
    EXPECT_EQ(a->TotalPower(), 300);
    EXPECT_TRUE(a->Avatar());
    // The result does not follow the order of the request: pb, with level 2 and power 40, comes
    // ahead of pa with 7 and 300, and zz is left out.
    auto found = service->GetProfiles({"pa", "zz", "pb"}, AvatarLoadingMode::None);
    EXPECT_EQ(std::get<0>(found->Result()), (std::vector<ProfileRef>{b, a}));

    // Before any friends list came, nobody is a friend and removing one does nothing: a plain no, never an error, as
    // every profile a leaderboard opens asks it.
    EXPECT_FALSE(service->IsFriend(a));
    EXPECT_TRUE(service->RemoveFriend(a)->IsResolved());

    service->MarkChatMessagesRead();
    EXPECT_EQ(service->UnreadChatMessages().Data(), 0);
    // The time of reading is kept in the player record, not just in the service's counter.
    EXPECT_GT(Data().lastReadGuildMsg.ticks, 0);
}

TEST_F(SocialServiceTest, FeedAuthorsAreKnownByTheirBackendIdOrNotAtAll) {
    auto service = Make();
    PublicUser author;
    author.id = "sdk-7";
    author.displayName = "Ilsa";
    // The author has two ids: sdk-7 is the profile's own Id, while p7, listed under the provider
    // name the login uses as well, becomes the PlayerId and the cache key.
    author.identities = {{"vellum_prod", "p7"}};
    author.publicProperties = {
        {"playerProgress", R"({"level": 9, "power": 0, "normalProgress": 3, "hardProgress": 0})"}};
    ProfileRef profile = service->GetOrCreateProfile(author);
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->Id(), "sdk-7");
    EXPECT_EQ(profile->PlayerId(), "p7");
    EXPECT_EQ(profile->PlayerLevel(), 9);
    EXPECT_EQ(service->GetOrCreateProfile(author), profile) << "cached under the backend id";
    EXPECT_EQ(std::get<0>(service->GetProfiles({"p7"}, AvatarLoadingMode::None)->Result()),
              (std::vector<ProfileRef>{profile}));

    for (auto identities : {std::map<std::string, std::string>{}, {{"vellum_prod", ""}}}) {
        PublicUser stranger;
        stranger.id = "sdk-9";
        stranger.identities = identities;
        // The guard is made anew in each round, so each stranger must give one line of its own.
        plat::ExpectLoggedError logged("[SocialService] User does not have vellum ID (user: sdk-9)");
        EXPECT_FALSE(service->GetOrCreateProfile(stranger));
        EXPECT_EQ(logged.Seen(), 1);
    }
}

TEST_F(SocialServiceTest, TheRootBindingsMakeOneServiceWithItsHelpers) {
    auto binder = plat::New<plat::InjectionBinder>();
    binder->Bind<kestrel::network::IDatabaseIdProvider>().ToValue(databaseId);
    binder->Bind<kestrel::sync::ISyncable<Player>>().ToValue(record);
    binder->Bind<kestrel::sync::ISyncService>().ToValue(storage);
    binder->Bind<kestrel::context::IRootCoroutineStarter>().ToValue(starter);
    binder->Bind<kestrel::network::IServerTime>().ToValue(plat::New<kestrel::network::OfflineTime>());
    binder->Bind<AvatarFeatureResult>().ToValue(featurePromise);
    // The counter asks for the dice catalogue; one whose records never arrive serves here.
    binder->Bind<IAvailableDice>().ToValue(plat::Ref<IAvailableDice>(plat::New<AvailableDice>(
        plat::MakePromise<plat::Ref<IDiceFeature>>(), plat::MakePromise<std::shared_ptr<const IPlayerFacts>>(),
        plat::MakePromise<plat::Ref<IMetaSettings>>())));
    binder->Bind<IStatCounter>().ToValue(plat::Ref<IStatCounter>(power));
    binder->Bind<IInventoryController>().ToValue(plat::Ref<IInventoryController>(plat::New<PaidInventory>()));
    BindSocialServices(*binder);
    auto service = binder->GetInstance<ISocialService>();
    // Two requests must give one object, or a login made through one would not be seen through the
    // other.
    EXPECT_EQ(service, binder->GetInstance<ISocialService>());
    service->Init();
    ASSERT_TRUE(service->IsReady());
    EXPECT_TRUE(service->PlayerProfile().Data()->Avatar());
    // The root bindings leave the deep link handler out.
    EXPECT_FALSE(binder->HasBinding<IDeepLinkHandler>());
}

// A language with an empty English table is enough here, as the posts carry their own title and
// text.
class BulletinLang : public kestrel::LangBase {
  public:
    BulletinLang() : LangBase(true, kestrel::SystemLanguage::English) {
        AddTable("en", {});
        SetLanguage("en");
    }
};

// A bulletin post's reward: shards go to the die the post names, anything else to the wallet; it is paid once, the
// record saved at once, and a read bulletin still counts the post whose reward waits.
TEST_F(SocialServiceTest, ABulletinRewardIsPaidOnceToItsDieOrTheWalletAndSavedAtOnce) {
    auto service = Make();
    auto inventory = plat::New<PaidInventory>();
    service->Inventory.Set(plat::Ref<IInventoryController>(inventory));
    service->Init();
    Data().lastReadPost = {};
    auto lang = plat::New<BulletinLang>();
    // Builds an item from the record as it is now: the claimed mark is read at this moment, so an
    // item made before a claim starts unclaimed.
    auto post = [&](const std::string& id, std::vector<std::pair<std::string, std::string>> data) {
        SocialActivity activity;
        activity.id = id;
        activity.text = "Gift\nFor you";
        activity.createdAt = 100;
        activity.button = ActivityButton{"Take", "Claim", std::move(data)};
        return BulletinItemRef(plat::New<BulletinPostItem>(activity, *lang, Data().IsPostClaimed(id)));
    };
    BulletinItemRef shards = post("p1", {{"shard_Naga", "5"}});
    // foo is no reward the service knows and is passed over; gold pays 100 from the same list.
    BulletinItemRef gold = post("p2", {{"foo", "7"}, {"gold", "100"}});
    service->Claim(shards);
    service->Claim(gold);
    // The second claim of one post adds no third line to what was paid.
    service->Claim(gold);
    EXPECT_EQ(inventory->paid, (std::vector<std::string>{"5 shards of Naga",
                                                         fmt::format("{} 100", static_cast<int>(RewardType::Gold))}));
    EXPECT_TRUE(shards->IsClaimed() && gold->IsClaimed());

    // The claims are on the server already; the same post met again, as after a restart, pays nothing.
    // The second write waits for the first; nothing asks for a deferred one.
    for (int frame = 0; frame < 30; ++frame) Frame();
    // A second syncable loads the record from storage, so the marks it shows were saved and do not
    // come from memory.
    auto stored = NewSyncable<Player>();
    auto loaded = stored->Load(nullptr);
    Settle(loaded);
    ASSERT_TRUE(loaded->IsResolved());
    EXPECT_TRUE(stored->Data()->IsPostClaimed("p1"));
    EXPECT_TRUE(stored->Data()->IsPostClaimed("p2"));
    // The item is told it is unclaimed, so only the service's look at the player record can stop
    // the payment.
    BulletinItemRef again = BulletinItemRef(plat::New<BulletinPostItem>(
        SocialActivity{.id = "p2", .button = ActivityButton{"Take", "Claim", {{"gold", "100"}}}}, *lang, false));
    service->Claim(again);
    EXPECT_EQ(inventory->paid.size(), 2u);
}

// A feed that holds each properties update until the test answers it; the rest is never answered.
struct HeldFeed : plat::Object, ISocialFeedClient {
    // Each update is kept beside the promise handed back for it, so a test answers number i
    // through updates[i].second.
    std::vector<std::pair<PropertyUpdate, FeedDone>> updates;
    FeedPromise<PublicUser> UpdateUser(const std::string&, const std::string&) override {
        return plat::MakePromise<PublicUser>();
    }
    FeedDone UpdateProperties(const PropertyUpdate& update) override {
        // The update is copied, because the caller's object may be gone or changed when the test
        // reads it.
        updates.emplace_back(update, plat::MakePromise<>());
        return updates.back().second;
    }
    FeedPromise<std::vector<PublicUser>> GetUsers(const std::vector<std::string>&) override {
        return plat::MakePromise<std::vector<PublicUser>>();
    }
    FeedPromise<std::vector<SocialActivity>> GetActivities(const std::string&, std::int64_t) override {
        return plat::MakePromise<std::vector<SocialActivity>>();
    }
    FeedPromise<SocialActivity> Post(const std::string&, const std::string&) override {
        return plat::MakePromise<SocialActivity>();
    }
    FeedDone PostToPlayer(const std::string&, const std::string&) override { return plat::MakePromise<>(); }
    FeedPromise<SocialActivity> Like(const std::string&, bool) override { return plat::MakePromise<SocialActivity>(); }
    FeedDone Report(const std::string&) override { return plat::MakePromise<>(); }
    FeedPromise<FriendPage> GetFriends(int, int) override { return plat::MakePromise<FriendPage>(); }
    FeedPromise<bool> AddFriend(const std::string&) override { return plat::MakePromise<bool>(); }
    FeedDone RemoveFriend(const std::string&) override { return plat::MakePromise<>(); }
};

// A titan fight's damage sent while the server is away is not lost: it goes out with the next change of the public
// properties, a warning meanwhile, and once taken it is not sent again.
TEST_F(SocialServiceTest, PublicPropertiesTheFeedDidNotTakeGoOutWithTheNextChange) {
    auto feed = plat::New<HeldFeed>();
    auto service = Make();
    service->Feed.Set(plat::Ref<ISocialFeedClient>(feed.Get()));
    service->Init();
    // The caller's promise resolves although the feed has not answered: sending goes on behind it.
    ASSERT_TRUE(service->UpdateTitanScore(120, "battle-1")->IsResolved());
    ASSERT_EQ(feed->updates.size(), 1u);
    // A copy, since the vector of updates grows below and may move its elements.
    const auto damageSent = feed->updates[0].first.Added();
    ASSERT_FALSE(damageSent.empty());
    const int errorsBefore = plat::LoggedErrorCount();
    feed->updates[0].second->ReportFail(plat::Error(std::runtime_error("Network error (statusCode: 503)")));
    EXPECT_EQ(plat::LoggedErrorCount(), errorsBefore) << "a server away is no error";

    // Compares key and value, so the same key sent with newer contents does not count as the old
    // update going out again.
    auto sentWith = [&](size_t at, const std::string& key, const std::string& value) {
        for (const auto& [sentKey, sentValue] : feed->updates[at].first.Added())
            if (sentKey == key && sentValue == value) return true;
        return false;
    };
    Data().playerLevel = 4;
    ASSERT_TRUE(service->UpdatePlayerLevel()->IsResolved());
    // Two in all: the failure by itself sent nothing, only the level-up did.
    ASSERT_EQ(feed->updates.size(), 2u);
    for (const auto& [key, value] : damageSent) EXPECT_TRUE(sentWith(1, key, value)) << key << " went out again";
    // More entries than the damage alone means the level travels in the same update.
    EXPECT_GT(feed->updates[1].first.Added().size(), damageSent.size()) << "with the level-up";

    // Once the feed has taken the update, the held properties are forgotten.
    feed->updates[1].second->Resolve();
    Data().playerLevel = 5;
    service->UpdatePlayerLevel();
    ASSERT_EQ(feed->updates.size(), 3u);
    for (const auto& [key, value] : damageSent) EXPECT_FALSE(sentWith(2, key, value)) << key << " held once taken";
}

TEST(SocialServiceNames, AnonymousNamesHaveSevenDigits) {
    // Short numbers are filled with zeros from the left.
    EXPECT_EQ(SocialService::AnonymousName(42), "Player 0000042");
    // Ten digits are cut to the first seven, not to the last.
    EXPECT_EQ(SocialService::AnonymousName(1234567890), "Player 1234567");
    // A negative number would put a minus sign into the name.
    EXPECT_GE(SocialService::AnonymousNumber("any id"), 0);
    EXPECT_EQ(SocialService::AnonymousNumber("same"), SocialService::AnonymousNumber("same"));
    EXPECT_EQ(SocialService::LoginToken("", "key"), "");
}

}  // namespace
}  // namespace Harrowdel
