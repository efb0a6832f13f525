/*
 * Loads avatars into social profiles through AvatarService, whose collection arrives by a promise
 * that each test resolves itself, so that calls before and after its arrival can be compared. The
 * fetcher for picture addresses is the offline one, which fails; the failure surfaces as an
 * analytics event, from which SetUp gathers the action into errors. The last two tests examine the
 * collection without the service.
 */
#include "game/social/avatar_service.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/doc/asset_database.h"

#include "framework/backend/analytics/game_events.h"
#include "tests/game/social/avatar_fixture.h"

namespace Harrowdel {
namespace {

struct AvatarServiceTest : ::testing::Test {
    testing::AvatarPictures pictures;
    AvatarFeaturePromise featurePromise = plat::MakePromise<plat::Ref<IAvatarFeature>>();
    // Twelve avatars, a0 to a11, over eight pictures, so a8 shows the picture of a0 again. It is
    // built by pictures, which must be declared first.
    plat::Ref<AvatarFeature> feature = pictures.Collection(12);
    plat::Ref<kestrel::analytics::Analytics> analytics =
        plat::New<kestrel::analytics::Analytics>(plat::MakePromise<plat::Ref<kestrel::analytics::IAnalyticsFlags>>());
    plat::Ref<AvatarService> service;
    std::vector<std::string> errors;

    void SetUp() override {
        // Attached before the service is made, so no event of the service can escape the list.
        analytics->OnEvent().AddListener(analytics.Get(), [this](const plat::Ref<kestrel::analytics::IEvent>& event) {
            for (auto& param : event->Data())
                if (param.key == "action") errors.push_back(std::get<std::string>(param.value));
        });
        service = plat::New<AvatarService>(featurePromise, plat::New<OfflineFriendImageFetcher>(), analytics);
    }
    plat::Ref<SocialProfile> Profile(const std::string& avatar) {
        return plat::New<SocialProfile>("p1", "Ann", avatar);
    }
};

TEST_F(AvatarServiceTest, ListedIdsGetTheirAvatarAndOthersTheFirst) {
    featurePromise->Resolve(feature);
    struct Case {
        const char* avatar;
        int sprite;
    };
    // An unknown id and an empty one both get the picture of a0, and neither counts as an error.
    for (Case c : {Case{"a5", 5}, Case{"a0", 0}, Case{"nobody", 0}, Case{"", 0}}) {
        auto profile = Profile(c.avatar);
        int completions = 0;
        service->LoadAvatar(profile, [&](const plat::Ref<ISocialProfile>&) { ++completions; });
        EXPECT_EQ(profile->Avatar(), pictures.Picture(c.sprite)) << c.avatar;
        // The collection is already there, so the completion has run, once, by the time LoadAvatar
        // returns.
        EXPECT_EQ(completions, 1);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(AvatarServiceTest, PictureAddressFallsBackToTheFirstAvatarAndIsReported) {
    featurePromise->Resolve(feature);
    auto profile = Profile("https://pictures.example/ann.png");
    bool completed = false;
    service->LoadAvatar(profile, [&](const plat::Ref<ISocialProfile>&) { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_EQ(profile->Avatar(), pictures.Picture(0));
    // Comparing the whole list also proves that the failure is reported just once.
    EXPECT_EQ(errors,
              (std::vector<std::string>{std::string("Social, LoadAvatar-") + OfflineFriendImageFetcher::kMessage}));
}

TEST_F(AvatarServiceTest, LoadingBeforeTheCollectionArrivesCompletesWhenItArrives) {
    auto profile = Profile("a3");
    int changes = 0;
    profile->AvatarChanged().AddListener(profile.Get(), [&](ISocialProfile*) { ++changes; });
    bool completed = false;
    service->LoadAvatar(profile, [&](const plat::Ref<ISocialProfile>&) { completed = true; });
    // The request is held, not dropped or answered with a fallback, until the promise resolves.
    EXPECT_FALSE(completed);
    EXPECT_FALSE(profile->Avatar());
    featurePromise->Resolve(feature);
    EXPECT_TRUE(completed);
    EXPECT_EQ(profile->Avatar(), pictures.Picture(3));
    EXPECT_EQ(changes, 1);
    // The same sprite again raises nothing.
    service->LoadAvatar(profile, nullptr);
    EXPECT_EQ(changes, 1);
}

TEST_F(AvatarServiceTest, RandomAvatarIdWrapsTheHashAndIsEmptyBeforeTheCollection) {
    EXPECT_EQ(service->RandomAvatarId(25), "");
    featurePromise->Resolve(feature);
    // The hash is taken modulo the twelve avatars: 25 leaves 1, while 11 is the last index and
    // stays.
    EXPECT_EQ(service->RandomAvatarId(25), "a1");
    EXPECT_EQ(service->RandomAvatarId(11), "a11");
}

TEST(AvatarFeatureTest, EveryPackagedAvatarHasItsBakedPicture) {
    testing::AvatarPictures pictures;
    plat::AssetDatabase assets(HARROWDEL_DATA_DIR);
    auto feature = assets.LoadObject<AvatarFeature>("LiveFeatures/avatars/avatars");
    ASSERT_GE(feature->Avatars().size(), 8u);
    std::set<std::string> ids;
    for (auto& avatar : feature->Avatars()) {
        EXPECT_TRUE(avatar.Sprite()) << avatar.id;
        // insert returns false in second for an id already in the set, so this catches duplicates.
        EXPECT_TRUE(ids.insert(avatar.id).second) << avatar.id;
    }
}

TEST(AvatarFeatureTest, AnEmptyCollectionGivesAnEmptyAvatar) {
    auto empty = plat::New<AvatarFeature>();
    // With no first avatar to fall back on, the lookup returns one without sprite or id.
    EXPECT_FALSE(empty->GetAvatar("a1").Sprite());
    EXPECT_EQ(empty->GetAvatar("a1").Id(), "");
}

}  // namespace
}  // namespace Harrowdel
