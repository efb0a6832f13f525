#include "game/social/avatar_service.h"

#include <gtest/gtest.h>

#include "framework/backend/analytics/game_events.h"

namespace Harrowdel {
namespace {

// Stand-in sprites: only their identity matters to the service.
plat::render::Sprite kSprites[12];

struct AvatarServiceTest : ::testing::Test {
    AvatarFeaturePromise featurePromise = plat::MakePromise<plat::Ref<IAvatarFeature>>();
    plat::Ref<AvatarFeature> feature = plat::New<AvatarFeature>();
    plat::Ref<kestrel::analytics::Analytics> analytics =
        plat::New<kestrel::analytics::Analytics>(plat::MakePromise<plat::Ref<kestrel::analytics::IAnalyticsFlags>>());
    plat::Ref<AvatarService> service;
    std::vector<std::string> errors;

    void SetUp() override {
        for (int i = 0; i < 12; ++i) feature->avatars.push_back(Avatar{&kSprites[i], "a" + std::to_string(i)});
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
    for (Case c : {Case{"a5", 5}, Case{"a0", 0}, Case{"nobody", 0}, Case{"", 0}}) {
        auto profile = Profile(c.avatar);
        int completions = 0;
        service->LoadAvatar(profile, [&](const plat::Ref<ISocialProfile>&) { ++completions; });
        EXPECT_EQ(profile->Avatar().sprite, &kSprites[c.sprite]) << c.avatar;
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
    EXPECT_EQ(profile->Avatar().sprite, &kSprites[0]);
    EXPECT_EQ(errors,
              (std::vector<std::string>{std::string("Social, LoadAvatar-") + OfflineFriendImageFetcher::kMessage}));
}

TEST_F(AvatarServiceTest, LoadingBeforeTheCollectionArrivesCompletesWhenItArrives) {
    auto profile = Profile("a3");
    int changes = 0;
    profile->AvatarChanged().AddListener(profile.Get(), [&](ISocialProfile*) { ++changes; });
    bool completed = false;
    service->LoadAvatar(profile, [&](const plat::Ref<ISocialProfile>&) { completed = true; });
    EXPECT_FALSE(completed);
    EXPECT_FALSE(profile->Avatar());
    featurePromise->Resolve(feature);
    EXPECT_TRUE(completed);
    EXPECT_EQ(profile->Avatar().sprite, &kSprites[3]);
    EXPECT_EQ(changes, 1);
    // The same sprite again raises nothing.
    service->LoadAvatar(profile, nullptr);
    EXPECT_EQ(changes, 1);
}

TEST_F(AvatarServiceTest, RandomAvatarIdWrapsTheHashAndIsEmptyBeforeTheCollection) {
    EXPECT_EQ(service->RandomAvatarId(25), "");
    featurePromise->Resolve(feature);
    EXPECT_EQ(service->RandomAvatarId(25), "a1");
    EXPECT_EQ(service->RandomAvatarId(11), "a11");
}

TEST(AvatarFeatureTest, AnEmptyCollectionGivesAnEmptyAvatar) {
    auto empty = plat::New<AvatarFeature>();
    EXPECT_FALSE(empty->GetAvatar("a1").Sprite());
    EXPECT_EQ(empty->GetAvatar("a1").Id(), "");
}

}  // namespace
}  // namespace Harrowdel
