// The edition's integration asset with the outside services' identifiers, and the small native bridges: links,
// toasts, the clipboard and share, and the inactive customer-support facade.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/callback.h"
#include "platform/device/toast_queue.h"
#include "platform/scene/component.h"

namespace kestrel::integration {

struct FyberIds {
    std::string appId;
    std::string clientSecurityToken;
    const std::string& AppId() const { return appId; }
    const std::string& ClientSecurityToken() const { return clientSecurityToken; }
};

struct AppsFlyerKeys {
    std::string signaturePublicKey;
    const std::string& SignaturePublicKey() const { return signaturePublicKey; }
};

class IIntegration {
  public:
    virtual ~IIntegration() = default;
    virtual const std::string& BundleIdentifier() const = 0;
    virtual const std::string& ITunesId() const = 0;
    virtual const std::string& EngineGameId() const = 0;
    virtual const FyberIds& GetFyberIds() const = 0;
    virtual const std::string& AppsFlyerAppId() const = 0;
    virtual const std::string& AppsFlyerKey() const = 0;
    virtual const AppsFlyerKeys& GetAppsFlyerKeys() const = 0;
    virtual int FacebookAppIndex() const = 0;
    virtual std::string RateURL() const = 0;
    virtual const std::vector<std::string>& FacebookURLs() const = 0;
    // Whether the full guild and titan services run against the guild server, in place of the placeholders that
    // keep the player guildless.
    virtual bool FullGuildServices() const = 0;
    // The guild server's base URL; empty for the game server's.
    virtual const std::string& GuildServerUrl() const = 0;
};

// The Android build of the asset: its values are set in the asset and only read here.
class Integration : public plat::Object, public IIntegration {
  public:
    const std::string& BundleIdentifier() const override { return bundleIdentifier; }
    const std::string& ITunesId() const override { return iTunesId; }
    const std::string& EngineGameId() const override { return engineGameIdAndroid; }
    const FyberIds& GetFyberIds() const override { return fyberAndroid; }
    const std::string& AppsFlyerAppId() const override { return bundleIdentifier; }
    const std::string& AppsFlyerKey() const override { return appsFlyerKey; }
    const AppsFlyerKeys& GetAppsFlyerKeys() const override { return appsFlyerAndroid; }
    int FacebookAppIndex() const override { return 0; }
    std::string RateURL() const override;
    const std::vector<std::string>& FacebookURLs() const override { return fbUrls; }
    bool FullGuildServices() const override { return fullGuildServices; }
    const std::string& GuildServerUrl() const override { return guildServerUrl; }

    std::string bundleIdentifier;
    std::string iTunesId;
    std::string engineGameIdIos;
    std::string engineGameIdAndroid;
    FyberIds fyberIos;
    FyberIds fyberAndroid;
    std::vector<std::string> fbUrls;
    std::string appsFlyerKey;
    AppsFlyerKeys appsFlyerIos;
    AppsFlyerKeys appsFlyerAndroid;
    bool fullGuildServices = false;
    std::string guildServerUrl;

    static constexpr const char* kAssetName = "Integration-China-Android";
};

}  // namespace kestrel::integration

namespace kestrel {

// Opens a link, or the first of several that opens, and says whether one did.
class UrlOpener {
  public:
    using Callback = std::function<void(bool opened)>;
    // How a link is opened: true when the system took it. The desktop hands links to its opener program.
    using Opener = std::function<bool(const std::string& link)>;

    static void Open(const std::string& link, const Callback& callback);
    static void Open(const std::vector<std::string>& links, const Callback& callback);
    static void SetOpener(Opener opener);
};

}  // namespace kestrel

namespace ToastPlugin {

// Short messages over the game, taken one at a time by the UI from the shared queue.
class ToastHelper {
  public:
    static void ShowToast(const std::string& message, bool isLong);
    static plat::ToastQueue& Queue();
};

}  // namespace ToastPlugin

namespace Harrowdel {

// The clipboard and share calls of the app package.
class QVNativeTools {
  public:
    static void CopyTextToClipboard(const std::string& text);
    static std::string GetTextFromClipboard();
    // Sharing needs the phone's share sheet; on this platform it is logged and goes nowhere.
    static void ShareText(const std::string& subject, const std::string& message, const std::string& shareDesc);
};

// The customer-support facade; this edition has no support service, so the count stays 0.
class IHelpshiftController {
  public:
    virtual ~IHelpshiftController() = default;
    virtual plat::Event<int>& NotificationCountChanged() = 0;
    virtual int NotificationCount() const = 0;
    virtual void UpdateMetaData() = 0;
    virtual void UpdateMetaData(const std::map<std::string, std::any>& additionalValues) = 0;
    virtual void ShowFAQ() = 0;
    virtual void ShowConversation() = 0;
    virtual void ShowFAQ(const std::string& sectionId) = 0;
    virtual void StartDeleteDataRequest() = 0;
};

class DummyHelpshiftController : public plat::Object, public IHelpshiftController {
  public:
    plat::Event<int>& NotificationCountChanged() override { return notificationCountChanged_; }
    int NotificationCount() const override { return 0; }
    void UpdateMetaData() override {}
    void UpdateMetaData(const std::map<std::string, std::any>&) override {}
    void ShowFAQ() override {}
    void ShowConversation() override {}
    void ShowFAQ(const std::string&) override {}
    void StartDeleteDataRequest() override {}

  private:
    plat::Event<int> notificationCountChanged_;
};

// The support SDK's callback receiver; without the SDK it has nothing to do.
class HelpshiftCallbackListener : public plat::Component {};

}  // namespace Harrowdel
