/*
 * Takes the login flows OneSDKLogin and AppleLogin through their outcomes, with fakes for
 * everything they talk to. A flow initialises its service, asks the connector to link and waits;
 * the test then resolves connector->answer with a status. When another account owns the link, the
 * flow logs the other services out and changes the stored credentials, and Apple's also waits for
 * auth->relogin and runs a recovery. The results are read from the fakes' counters and from
 * reports, which collects each completion.
 */
#include "game/social/external_login_flows.h"

#include <gtest/gtest.h>

#include "framework/core/promise_util.h"
#include "game/player/local/recovery_service.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "platform/core/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"

namespace Harrowdel {
namespace {

namespace network = kestrel::network;
using kestrel::promise::PromiseUtil;
using network::ExternalLoginServiceName;

// The base is virtual so that an interface added in a derived fake, if it inherits the same base
// virtually, shares one subobject and is served by these overrides.
struct FakeService : plat::Object, virtual network::IExternalLoginService {
    explicit FakeService(ExternalLoginServiceName name) : name(name) {}
    plat::Event<>& LoggedIn() override { return loggedIn; }
    std::optional<std::string> Token() const override { return "t"; }
    bool IsLoggedIn() const override { return true; }
    plat::Ref<plat::Promise<>> Login() override { return PromiseUtil::Success(); }
    plat::Ref<plat::Promise<>> Logout() override {
        ++logouts;
        return PromiseUtil::Success();
    }
    plat::Ref<plat::Promise<>> Init() override {
        // Read at the time of the call, so a test can make a later login fail with the same
        // service.
        return initFails ? PromiseUtil::Failure<>("no SDK") : PromiseUtil::Success();
    }
    ExternalLoginServiceName GetServiceName() const override { return name; }
    ExternalLoginServiceName name;
    bool initFails = false;
    int logouts = 0;
    plat::Event<> loggedIn;
};
struct FakeApple : FakeService, IAppleLoginService {
    FakeApple() : FakeService(ExternalLoginServiceName::apple) {}
};
struct FakeOneSDK : FakeService, IOneSDKLoginService {
    FakeOneSDK() : FakeService(ExternalLoginServiceName::onesdk) {}
};

struct FakeConnector : plat::Object, ISocialMediaConnector {
    // Handed to each caller until it is replaced. A test needs a new promise before the next flow,
    // or that flow would be answered at once with the old status.
    plat::Ref<plat::Promise<ConnectStatus>> answer = plat::MakePromise<ConnectStatus>();
    int connects = 0;
    plat::Ref<plat::Promise<ConnectStatus>> Connect(const plat::Ref<network::IExternalLoginService>&) override {
        ++connects;
        return answer;
    }
    plat::Ref<plat::Promise<ConnectStatus>> Disconnect(const plat::Ref<network::IExternalLoginService>&) override {
        return answer;
    }
};

struct FakeOverlay : plat::Object, ILoadingOverlay {
    // The requesters now showing the overlay. Hide removes all entries of its requester, so
    // repeated Show calls by one requester need a single Hide.
    std::vector<plat::Ref<plat::Object>> shownFor;
    bool IsVisible() const override { return !shownFor.empty(); }
    plat::Ref<plat::Promise<>> WaitUntilHidden() override { return PromiseUtil::Success(); }
    void SetMessage(std::string) override {}
    void ShowSpinner(bool) override {}
    void Show(plat::Ref<plat::Object> requester) override { shownFor.push_back(requester); }
    void Show(plat::Ref<plat::Object> requester, bool, std::optional<std::string>, std::optional<std::string>,
              std::function<void()>) override {
        shownFor.push_back(requester);
    }
    void Hide(plat::Ref<plat::Object> requester) override { std::erase(shownFor, requester); }
    void Hide() override { shownFor.clear(); }
};

struct Credentials : plat::Object, network::IAuthDataPersistor {
    std::shared_ptr<network::UserDataV1> stored;
    std::vector<ExternalLoginServiceName> writes;
    std::shared_ptr<network::UserDataV1> Get() override {
        // A copy, so a flow's edits reach the stored record only through Set. Null when nothing is
        // stored.
        return stored ? std::make_shared<network::UserDataV1>(*stored) : nullptr;
    }
    bool FoundUnreadable() const override { return false; }
    void Set(const network::UserDataV1& record) override {
        stored = std::make_shared<network::UserDataV1>(record);
        // Keeps the login name of each Set in order, so a test can see a value that was later
        // overwritten. Delete adds nothing here.
        writes.push_back(record.externalAuth);
    }
    bool Exists() const override { return stored != nullptr; }
    void Delete() override { stored.reset(); }
};

struct FakeAuth : plat::Object, network::IAuthenticationService {
    // Shared by Id, Login and Relogin. It stays open until a test resolves it, which holds an
    // account switch halfway.
    plat::Ref<plat::Promise<std::string>> relogin = plat::MakePromise<std::string>();
    int refreshes = 0;
    plat::Ref<plat::Promise<std::string>> Id() override { return relogin; }
    network::OptionalText DataBaseId() const override { return std::nullopt; }
    std::int64_t ExpirationTimeEpochMS() const override { return 0; }
    void RefreshAuthData() override { ++refreshes; }
    plat::Ref<plat::Promise<std::string>> Login() override { return relogin; }
    plat::Ref<plat::Promise<std::string>> Relogin() override { return relogin; }
};

struct FakeRecovery : plat::Object, IRecoveryService {
    std::vector<std::string> recovered;
    bool fail = false;
    plat::Ref<plat::Promise<std::string>> GetKey(bool forceRefresh) override {
        // The two keys differ so that the test can tell whether the flow asked for a refreshed
        // one.
        return PromiseUtil::Success(std::string(forceRefresh ? "fresh-key" : "old-key"));
    }
    plat::Ref<plat::Promise<>> DoRecovery(const std::string& key) override {
        // The key is noted before the outcome is chosen, so a refused recovery is recorded too.
        recovered.push_back(key);
        return fail ? PromiseUtil::Failure<>("refused") : PromiseUtil::Success();
    }
};

class LoginFlowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        record->Initialize(std::make_shared<Player>());
        // Resolved before any flow is made, so the player is at hand from the start.
        playerPromise->Resolve(SyncedPlayer(record));
        // A default record, so that a flow finds credentials to switch.
        credentials->stored = std::make_shared<network::UserDataV1>();
        provider = plat::New<ExternalLoginServiceProvider>(apple, fb, onesdk);
    }
    // Supplies the arguments the flows share, in constructor order, with an empty reference for
    // the local device data. What a certain flow needs beyond that follows at the end.
    template <class Flow, class... Extra>
    plat::Ref<Flow> Make(Extra... extra) {
        return plat::New<Flow>(plat::Ref<ISocialMediaConnector>(connector), provider,
                               plat::Ref<ILoadingOverlay>(overlay), plat::Ref<ILocalDeviceData>(), credentials,
                               playerPromise, extra...);
    }
    plat::Ref<AppleLogin> Apple() {
        return Make<AppleLogin>(plat::Ref<IRecoveryService>(recovery),
                                plat::Ref<network::IAuthenticationService>(auth));
    }

    // Declared first, so it is built before the other members and destroyed after them.
    plat::Engine engine{plat::EngineOptions{[] { return 0.0; }}};
    plat::Ref<kestrel::sync::Syncable<Player>> record = plat::New<kestrel::sync::Syncable<Player>>();
    PlayerPromise playerPromise = plat::MakePromise<SyncedPlayer>();
    plat::Ref<FakeApple> apple = plat::New<FakeApple>();
    plat::Ref<FakeService> fb = plat::New<FakeService>(ExternalLoginServiceName::facebook);
    plat::Ref<FakeOneSDK> onesdk = plat::New<FakeOneSDK>();
    plat::Ref<ExternalLoginServiceProvider> provider;
    plat::Ref<FakeConnector> connector = plat::New<FakeConnector>();
    plat::Ref<FakeOverlay> overlay = plat::New<FakeOverlay>();
    plat::Ref<Credentials> credentials = plat::New<Credentials>();
    plat::Ref<FakeAuth> auth = plat::New<FakeAuth>();
    plat::Ref<FakeRecovery> recovery = plat::New<FakeRecovery>();
    std::vector<bool> reports;
    // Each call is appended, so comparing reports with a list of one also proves that the
    // completion ran exactly once.
    LoginCompletion Report() {
        return [this](bool ok) { reports.push_back(ok); };
    }
};

TEST_F(LoginFlowsTest, TheDialogIsGivenBackAfterEveryAnswer) {
    auto dialog = plat::GameObject::Create("Dialog")->AddComponent<Dialog>();
    struct Case {
        ConnectStatus status;
        bool reported;
    };
    // DifferentUserConnected counts as success, because the flow then switches to the other
    // account; a network error and a disconnect report false.
    for (Case c : {Case{ConnectStatus::Connected, true}, Case{ConnectStatus::NetworkError, false},
                   Case{ConnectStatus::Disconnected, false}, Case{ConnectStatus::DifferentUserConnected, true}}) {
        reports.clear();
        connector->answer = plat::MakePromise<ConnectStatus>();
        auto flow =
            Make<OneSDKLogin>(plat::Ref<IRecoveryService>(recovery), plat::Ref<network::IAuthenticationService>(auth));
        flow->LoginFromDialog(dialog, Report());
        // Checked while the answer is still open: the dialog is locked and the overlay shown until
        // the connector replies.
        EXPECT_FALSE(dialog->CanvasGroup()->Interactable());
        EXPECT_TRUE(overlay->IsVisible());
        connector->answer->Resolve(c.status);
        EXPECT_EQ(reports, std::vector<bool>{c.reported}) << static_cast<int>(c.status);
        EXPECT_TRUE(dialog->CanvasGroup()->Interactable());
        EXPECT_FALSE(overlay->IsVisible());
    }

    reports.clear();
    // The failure now comes from Init, before the connector is reached. The count of connects must
    // not move, and the dialog must be released on this path as well.
    onesdk->initFails = true;
    int connects = connector->connects;
    Make<OneSDKLogin>(plat::Ref<IRecoveryService>(recovery), plat::Ref<network::IAuthenticationService>(auth))
        ->LoginFromDialog(dialog, Report());
    EXPECT_EQ(reports, std::vector<bool>{false});
    EXPECT_EQ(connector->connects, connects) << "no link without the service";
    EXPECT_TRUE(dialog->CanvasGroup()->Interactable());
}

TEST_F(LoginFlowsTest, AConnectorThatCannotLinkReportsFailure) {
    auto flow =
        plat::New<OneSDKLogin>(plat::New<OfflineSocialMediaConnector>(), provider, plat::Ref<ILoadingOverlay>(overlay),
                               plat::Ref<ILocalDeviceData>(), credentials, playerPromise,
                               plat::Ref<IRecoveryService>(recovery), plat::Ref<network::IAuthenticationService>(auth));
    flow->Login(Report());
    EXPECT_EQ(reports, std::vector<bool>{false});
    // The refusal logs one error. The counter is then reset so that this expected error does not
    // remain in it.
    EXPECT_EQ(plat::LoggedErrorCount(), 1);
    plat::ResetErrorCount();
}

TEST_F(LoginFlowsTest, TheChannelLinkChangesNothingUnlessAnotherAccountOwnsIt) {
    auto flow =
        Make<OneSDKLogin>(plat::Ref<IRecoveryService>(recovery), plat::Ref<network::IAuthenticationService>(auth));
    flow->Login(Report());
    connector->answer->Resolve(ConnectStatus::Connected);
    // A plain link leaves the stored credentials and the other services as they were.
    EXPECT_TRUE(credentials->writes.empty());
    EXPECT_EQ(apple->logouts + fb->logouts + onesdk->logouts, 0);

    connector->answer = plat::MakePromise<ConnectStatus>();
    flow->Login(Report());
    connector->answer->Resolve(ConnectStatus::DifferentUserConnected);
    // Another account owns the link, so the other two services are logged out while the channel's
    // own stays logged in, and the stored external login becomes none.
    EXPECT_EQ(apple->logouts, 1);
    EXPECT_EQ(fb->logouts, 1);
    EXPECT_EQ(onesdk->logouts, 0);
    EXPECT_EQ(credentials->writes, std::vector<ExternalLoginServiceName>{ExternalLoginServiceName::none});
    EXPECT_EQ(reports, (std::vector<bool>{true, true}));
}

TEST_F(LoginFlowsTest, AppleLinkMarksThePlayerAndSaves) {
    Apple()->Login(Report());
    connector->answer->Resolve(ConnectStatus::Connected);
    EXPECT_TRUE(record->Data()->appleConnected);
    // The flag is set on the shared player record, and the record must also be waiting to be
    // saved, or the change would exist in memory only.
    EXPECT_TRUE(record->SavePending());
    EXPECT_TRUE(credentials->writes.empty()) << "Apple's link stores no external login";
}

TEST_F(LoginFlowsTest, AppleAccountSwitchLogsInAgainAndRecovers) {
    Apple()->Login(Report());
    connector->answer->Resolve(ConnectStatus::DifferentUserConnected);
    // The switch stores apple first, then refreshes the authentication data and waits for the new
    // login. Nothing is reported up to that point.
    EXPECT_EQ(credentials->writes, std::vector<ExternalLoginServiceName>{ExternalLoginServiceName::apple});
    EXPECT_EQ(auth->refreshes, 1);
    EXPECT_TRUE(reports.empty()) << "waits for the new login";
    auth->relogin->Resolve("token");
    // The fresh key shows that the flow forced a refresh after the new login and did not use the
    // old key.
    EXPECT_EQ(recovery->recovered, std::vector<std::string>{"fresh-key"});
    EXPECT_EQ(reports, std::vector<bool>{true});
    EXPECT_EQ(fb->logouts + onesdk->logouts, 2);
    // The apple entry served only for the new login: once the recovery has succeeded the stored
    // value is none again.
    EXPECT_EQ(credentials->stored->externalAuth, ExternalLoginServiceName::none);
}

TEST_F(LoginFlowsTest, AFailedAppleSwitchPutsThePreviousLoginBack) {
    // A login other than none, so that putting it back can be told from merely clearing it.
    credentials->stored->externalAuth = ExternalLoginServiceName::onesdk;
    // The recovery is the last step, so by the time it fails the credentials have already been
    // changed and have to be restored.
    recovery->fail = true;
    Apple()->Login(Report());
    connector->answer->Resolve(ConnectStatus::DifferentUserConnected);
    auth->relogin->Resolve("token");
    EXPECT_EQ(reports, std::vector<bool>{false});
    EXPECT_EQ(credentials->stored->externalAuth, ExternalLoginServiceName::onesdk);

    reports.clear();
    // Get now returns null, so there is no record to change and no previous login to put back; the
    // flow still has to report.
    credentials->stored.reset();
    connector->answer = plat::MakePromise<ConnectStatus>();
    Apple()->Login(Report());
    connector->answer->Resolve(ConnectStatus::DifferentUserConnected);
    EXPECT_EQ(reports, std::vector<bool>{false}) << "no stored credentials to switch";
}

}  // namespace
}  // namespace Harrowdel
