// Friends' shared records: each friend paired with his own record in the friends' order, strangers' records left
// out, a record type with a cache duration read from its file while the file is fresh, and the made-up friends.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/social/friend_data_service.h"
#include "game/social/mock_friend_data_service.h"
#include "platform/core/reflect.h"
#include "tests/game/fixed_server_time.h"

namespace Harrowdel::testing {

// SharedLevel and SharedScore take the two paths through the service. SharedLevel gets a cache
// duration from the specialization below, so its records go through a file, while SharedScore has
// none and is asked for on each Get.
struct SharedLevel {
    int level = 0;
};
struct SharedScore {
    int score = 0;
};
PLAT_RECORD(SharedLevel, level);
PLAT_RECORD(SharedScore, score);

}  // namespace Harrowdel::testing

// The specialization has to stand in an enclosing namespace of the template, which is why the test
// namespace closes here and opens again after it. It must also come before the first use of the
// trait with SharedLevel, or that use would take the general template.
template <>
struct kestrel::sync::CachedAttribute<Harrowdel::testing::SharedLevel> {
    // The stale-file test moves the clock by 61 seconds, one more than this value. Change the two
    // together.
    static constexpr std::int64_t DurationInSeconds = 60;
};

namespace Harrowdel::testing {
namespace {

// Stands in for the social network. The friends, the login calls and the set-up settle before they
// return, so a whole Get finishes within the call and the tests need no loop to drive it.
class Friends : public plat::Object, public ISocialMediaService {
  public:
    std::vector<UserInfo> friends;
    plat::Event<>& LoggedIn() override { return loggedIn_; }
    std::optional<std::string> Token() const override { return std::nullopt; }
    bool IsLoggedIn() const override { return true; }
    plat::Ref<plat::Promise<>> Login() override { return Done(); }
    plat::Ref<plat::Promise<>> Logout() override { return Done(); }
    plat::Ref<plat::Promise<>> Init() override { return Done(); }
    kestrel::network::ExternalLoginServiceName GetServiceName() const override {
        return kestrel::network::ExternalLoginServiceName::facebook;
    }
    void SetDefaultPictureSize(int, int) override {}
    // This promise is left pending, unlike the others here, so code that waits for the profile
    // would not go on.
    UserPromise GetProfile() override { return plat::MakePromise<UserInfo>(); }
    UserPromise GetProfile(int, int) override { return GetProfile(); }
    UsersPromise GetFriends() override {
        auto promise = plat::MakePromise<std::vector<UserInfo>>();
        promise->Resolve(friends);
        return promise;
    }
    UsersPromise GetFriends(int, int) override { return GetFriends(); }
    UsersPromise GetUsers(const std::vector<std::string>&) override { return GetFriends(); }
    UsersPromise GetUsers(const std::vector<std::string>&, int, int) override { return GetFriends(); }
    void SetNameField(const std::string&) override {}

  private:
    static plat::Ref<plat::Promise<>> Done() {
        auto promise = plat::MakePromise<>();
        promise->Resolve();
        return promise;
    }
    plat::Event<> loggedIn_;
};

class Folder : public plat::Object, public kestrel::sync::IFileLocationProvider {
  public:
    explicit Folder(std::filesystem::path path) : path_(std::move(path)) {}
    std::string UserPath() const override { return path_.string(); }
    std::string ApplicationPath() const override { return path_.string(); }

  private:
    std::filesystem::path path_;
};

// Answers from a fixed reply, counting the requests.
template <class T>
class Service : public FriendDataService<T> {
  public:
    using FriendDataService<T>::FriendDataService;
    std::vector<FriendDataResponse<T>> reply;
    int requests = 0;

  protected:
    // The friends asked for are ignored and the reply is handed back as it stands. That lets a
    // test send strangers, leave friends out or change the order, and leaves the sorting out to
    // the code under test.
    FriendDataPromise<T> Fetch(const std::vector<UserInfo>&, const plat::Ref<ISocialMediaService>&) override {
        ++requests;
        auto promise = plat::MakePromise<std::vector<FriendDataResponse<T>>>();
        promise->Resolve(reply);
        return promise;
    }
};

class FriendDataServiceTest : public ::testing::Test {
  protected:
    // The members below are initialized before this body runs, so the folder and the friends can
    // already be used. Clearing the folder first removes files that a run cut short may have left,
    // which would otherwise answer as a cache.
    FriendDataServiceTest() {
        std::filesystem::remove_all(folder);
        friends->friends = {{"ann", "Ann", ""}, {"bo", "Bo", ""}, {"cy", "Cy", ""}};
    }
    ~FriendDataServiceTest() override { std::filesystem::remove_all(folder); }
    template <class T>
    plat::Ref<Service<T>> Make() {
        // Each call makes a new service over the same friends, clock and folder. Two services from
        // here share no records in memory, so what the second one knows of the first one's reply
        // comes from the file.
        return plat::New<Service<T>>(friends, clock, plat::New<Folder>(folder), nullptr);
    }
    template <class T>
    std::vector<FriendData<T>> Value(const plat::Ref<plat::Promise<std::vector<FriendData<T>>>>& promise) {
        // An ASSERT cannot be used in a function that returns a value, so the check is an EXPECT
        // and the next line returns an empty list for an unsettled promise.
        EXPECT_TRUE(promise->IsResolved());
        return promise->IsResolved() ? std::get<0>(promise->Result()) : std::vector<FriendData<T>>{};
    }

    std::filesystem::path folder = std::filesystem::temp_directory_path() / "harrowdel-friend-data-test";
    plat::Ref<Friends> friends = plat::New<Friends>();
    // The clock starts 1,000,000 seconds after the Unix epoch, at 10,000,000 ticks a second. It
    // moves only when a test changes it.
    plat::Ref<FixedServerTime> clock =
        plat::New<FixedServerTime>(plat::DateTime{kestrel::util::kUnixEpochTicks + 1'000'000 * 10'000'000LL});
};

TEST_F(FriendDataServiceTest, EachFriendGetsHisOwnRecordInTheFriendsOrderAndStrangersAreLeftOut) {
    auto service = Make<SharedScore>();
    // The reply runs cy, stranger, ann, while the friends run ann, bo, cy. The expected result is
    // ann with 10, then cy with 30, so the order comes from the friends.
    service->reply = {{"cy", {30}}, {"stranger", {99}}, {"ann", {10}}};
    const auto got = Value(service->Get());
    ASSERT_EQ(got.size(), 2u) << "Bo sent nothing; the stranger is no friend";
    EXPECT_EQ(got[0].Friend.Id(), "ann");
    EXPECT_EQ(got[0].Data.score, 10);
    EXPECT_EQ(got[1].Friend.Id(), "cy");
    EXPECT_EQ(got[1].Data.score, 30);
    EXPECT_FALSE(std::filesystem::exists(folder / "shared")) << "a type without a cache duration writes no file";

    friends->friends.clear();
    EXPECT_TRUE(Value(service->Get()).empty());
    EXPECT_EQ(service->requests, 1) << "no friends, no request";
}

TEST_F(FriendDataServiceTest, ACachedTypeIsReadFromItsFileUntilTheFileGoesStale) {
    auto service = Make<SharedLevel>();
    service->reply = {{"bo", {7}}};
    ASSERT_EQ(Value(service->Get()).size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(folder / "shared" / "SharedLevel___facebook"));

    // Another instance, as after a restart, with the server answering differently: the file answers.
    auto again = Make<SharedLevel>();
    again->reply = {{"bo", {8}}};
    auto cached = Value(again->Get());
    ASSERT_EQ(cached.size(), 1u);
    EXPECT_EQ(cached[0].Friend.Id(), "bo");
    EXPECT_EQ(cached[0].Friend.name, "Bo");
    EXPECT_EQ(cached[0].Data.level, 7);
    EXPECT_EQ(again->requests, 0);

    // The same instance is asked again, so the age of the file must be checked on each Get and not
    // just when the service is made.
    clock->now.ticks += 61 * 10'000'000LL;
    auto fresh = Value(again->Get());
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_EQ(fresh[0].Data.level, 8) << "a stale file is asked again";
    EXPECT_EQ(again->requests, 1);
}

// The made-up friends stay the same while their number does, and each comes with a default record.
TEST(MockFriendDataServiceTest, KeepsItsFriendsUntilTheirNumberChanges) {
    auto provider = plat::New<DefaultMockFriendProvider>();
    auto mock = plat::New<MockFriendDataService>(provider);
    // The lambda returns a copy of the list, so it stays valid after the promise that held it is
    // gone.
    auto list = [&] { return std::get<0>(mock->GetFriends()->Result()); };
    const std::vector<UserInfo> first = list();
    ASSERT_EQ(first.size(), 20u);
    EXPECT_EQ(list(), first);
    EXPECT_EQ(first[0].Id().size(), 36u);
    EXPECT_EQ(std::ranges::count(first[0].name, ' '), 2) << first[0].name;
    provider->SetFriendAmount(3);
    const std::vector<UserInfo> second = list();
    ASSERT_EQ(second.size(), 3u);
    // Users compare by id alone, so this shows that a new number brings new ids, even for the
    // first place in the list.
    EXPECT_NE(second[0], first[0]);
    auto records = std::get<0>(mock->Get<SharedScore>()->Result());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2].Friend, second[2]);
    EXPECT_EQ(records[2].Data.score, 0);
    EXPECT_EQ(std::get<0>(mock->GetProfile()->Result()), std::get<0>(mock->GetProfile()->Result()));
}

}  // namespace
}  // namespace Harrowdel::testing
