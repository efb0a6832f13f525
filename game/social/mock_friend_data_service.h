// Made-up friends with made-up shared records, for trying the friends' screens without a social network: a fixed
// number of dwarves with random names, one kept profile for the player, and a default record for every friend.
#pragma once

#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "game/social/friend_data_service.h"

namespace Harrowdel {

// Decides how many friends the mock service shows and what record each one gets. GenerateData is a
// template and so cannot be virtual: called through this interface, it gives a default-constructed
// T whatever the implementing class declares, and T needs a default constructor.
class IMockFriendProvider {
  public:
    virtual ~IMockFriendProvider() = default;
    virtual int FriendAmount() const = 0;
    virtual void SetFriendAmount(int amount) = 0;
    template <class T>
    T GenerateData(const UserInfo&) {
        return T{};
    }
};

class DefaultMockFriendProvider : public plat::Object, public IMockFriendProvider {
  public:
    int FriendAmount() const override { return amount_; }
    // Takes effect at the next GetFriends, which compares this number with the size of its list.
    void SetFriendAmount(int amount) override { amount_ = amount; }

  private:
    int amount_ = 20;
};

// Acts as a social service that is logged in from the start. Its requests are answered with
// promises settled before they are returned, and the friends and the profile live only in memory,
// so they change with each new instance.
class MockFriendDataService : public plat::Object, public ISocialMediaService {
  public:
    explicit MockFriendDataService(plat::Ref<IMockFriendProvider> provider) : provider_(std::move(provider)) {}

    plat::Event<>& LoggedIn() override { return loggedIn_; }
    std::optional<std::string> Token() const override { return std::nullopt; }
    bool IsLoggedIn() const override { return true; }
    // Records only that Init was called; no other method here depends on it.
    bool IsInitialized() const { return initialized_; }
    plat::Ref<plat::Promise<>> Init() override {
        initialized_ = true;
        return Resolved();
    }
    plat::Ref<plat::Promise<>> Login() override {
        // Listeners are notified on every call, although IsLoggedIn was true before.
        loggedIn_.Dispatch();
        return Resolved();
    }
    // Changes no state: IsLoggedIn stays true, and friends and profile are kept.
    plat::Ref<plat::Promise<>> Logout() override { return Resolved(); }
    plat::Ref<plat::Promise<>> GetDeferredDeepLink() {
        auto promise = plat::MakePromise<>();
        promise->ReportFail(std::runtime_error("Facebook is not used"));
        return promise;
    }
    kestrel::network::ExternalLoginServiceName GetServiceName() const override {
        return kestrel::network::ExternalLoginServiceName::none;
    }
    // Ignored, like the size arguments of the overloads below, because the picture addresses are
    // fixed.
    void SetDefaultPictureSize(int, int) override {}
    void SetNameField(const std::string&) override {}

    // The same list while it holds as many friends as asked for; a new one of that many otherwise.
    UsersPromise GetFriends() override {
        // Any change of the amount replaces the whole list: going from 20 to 21 gives 21 new
        // friends with new ids, not one more. A negative amount gives an empty list. The cast
        // keeps the comparison between signed numbers.
        if (static_cast<int>(friends_.size()) != provider_->FriendAmount()) {
            friends_.clear();
            for (int i = 0; i < provider_->FriendAmount(); ++i) friends_.push_back(MakeUser());
        }
        auto promise = plat::MakePromise<std::vector<UserInfo>>();
        promise->Resolve(friends_);
        return promise;
    }
    UsersPromise GetFriends(int, int) override { return GetFriends(); }
    UserPromise GetProfile() override {
        // Made on the first request and kept, so the player's name and id stay the same for the
        // life of this service. It is drawn apart from the friends and is not added to their list.
        if (!profile_) profile_ = MakeUser();
        auto promise = plat::MakePromise<UserInfo>();
        promise->Resolve(*profile_);
        return promise;
    }
    UserPromise GetProfile(int, int) override { return GetProfile(); }
    // Finds nobody, even for ids that GetFriends has handed out.
    UsersPromise GetUsers(const std::vector<std::string>&) override {
        auto promise = plat::MakePromise<std::vector<UserInfo>>();
        promise->Resolve(std::vector<UserInfo>{});
        return promise;
    }
    UsersPromise GetUsers(const std::vector<std::string>& ids, int, int) override { return GetUsers(ids); }

    // Every friend with a record the provider makes up.
    template <class T>
    plat::Ref<plat::Promise<std::vector<FriendData<T>>>> Get() {
        auto result = plat::MakePromise<std::vector<FriendData<T>>>();
        // Held by the handler so that the service, and with it the provider, still exists when the
        // friends arrive.
        plat::Ref<MockFriendDataService> self(this);
        GetFriends()
            ->Then(this,
                   [self, result](const std::vector<UserInfo>& friends) {
                       std::vector<FriendData<T>> list;
                       // The records keep the order of the friend list.
                       for (const UserInfo& user : friends)
                           list.emplace_back(user, self->provider_->template GenerateData<T>(user));
                       result->Resolve(std::move(list));
                   })
            .Fail(this, [result](const plat::Error& error) { result->ReportFail(error); });
        return result;
    }

  private:
    static plat::Ref<plat::Promise<>> Resolved() {
        auto promise = plat::MakePromise<>();
        promise->Resolve();
        return promise;
    }
    // Joins two first names and a surname, as in "Nobren Korsolim Oakbelly". The draws are
    // independent, so both first names can be equal and two friends can share a name; the random
    // id is what tells them apart.
    UserInfo MakeUser() {
        static constexpr std::array<const char*, 10> kFirstNames = {"Alfogroth", "Mustroun",  "Dokgraek", "Khourdrouc",
                                                                    "Nobren",    "Strostrul", "Korsolim", "Groobaec",
                                                                    "Barimack",  "Grouldrid"};
        static constexpr std::array<const char*, 10> kSurnames = {
            "Lavagut", "Anvilshaper", "Metalstone", "Shatterchest", "Oakbelly",
            "Warjaw",  "Coalbeard",   "Gianthood",  "Wraithbrew",   "Boulderhelm"};
        static constexpr std::array<const char*, 2> kPictures = {"https://example.com/friends/dwarf1.png",
                                                                 "https://example.com/friends/dwarf2.png"};
        auto pick = [this](std::size_t count) {
            // The distribution includes both ends, hence count - 1: ten names give indexes 0 to 9.
            // A count of zero would wrap around to a huge upper bound, so the tables must not be
            // empty.
            return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
        };
        UserInfo user;
        user.name = std::string(kFirstNames[pick(kFirstNames.size())]) + " " + kFirstNames[pick(kFirstNames.size())] +
                    " " + kSurnames[pick(kSurnames.size())];
        user.id = NewGuid();
        user.pictureUrl = kPictures[pick(kPictures.size())];
        return user;
    }
    // A random version-4 identifier in its 8-4-4-4-12 text form.
    std::string NewGuid() {
        // Drawn as unsigned because the standard does not allow this distribution for character
        // types.
        std::uniform_int_distribution<unsigned> byte(0, 255);
        std::array<unsigned, 16> b{};
        for (auto& value : b) value = byte(random_);
        // The high half of this byte becomes the version digit 4: 0xB7 turns into 0x47.
        b[6] = (b[6] & 0x0F) | 0x40;
        // The top two bits become 10, the variant mark, so the fourth group starts with 8, 9, a or
        // b: 0x12 turns into 0x92.
        b[8] = (b[8] & 0x3F) | 0x80;
        // Room for 32 digits, 4 hyphens and the closing zero.
        char text[37];
        std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0],
                      b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
        return text;
    }

    plat::Ref<IMockFriendProvider> provider_;
    std::vector<UserInfo> friends_;
    std::optional<UserInfo> profile_;
    std::mt19937 random_{std::random_device{}()};
    plat::Event<> loggedIn_;
    bool initialized_ = false;
};

}  // namespace Harrowdel
