// The constants of this edition of the game, compiled into the build, and what is derived from them: version texts
// and the identity backend's connection settings built from deployment values.
#pragma once

#include <chrono>
#include <compare>
#include <string>

namespace kestrel::context {
// Marks the class that holds a build's deployment settings.
class IDeploymentSettings {
  public:
    virtual ~IDeploymentSettings() = default;
};
}  // namespace kestrel::context

namespace Harrowdel {

enum class ServerEnvironment { Dev, Prod };
enum class PaymentsPlatform { None, EngineIAP, OneSDK, Baidu, Huawei };

// A version of up to four parts; missing build and revision count as -1, as the version texts leave them out.
struct AppVersion {
    int major = 0;
    int minor = 0;
    int build = -1;
    int revision = -1;

    // Throws std::invalid_argument for a text that is not two to four dot-separated numbers.
    static AppVersion Parse(const std::string& text);
    std::string ToString() const;
    auto operator<=>(const AppVersion&) const = default;
};

// The deployment values of the identity backend (application id, application secret and service address), and the
// values shared with the social services: the key of the social login token and the guild server's proof value.
struct DeploymentValues {
    std::string appId;
    std::string appSecret;
    std::string serviceUrl;
    std::string socialTokenKey;
    std::string guildEvidence;
};

class GameSettings : public kestrel::context::IDeploymentSettings {
  public:
    static constexpr ServerEnvironment Environment = ServerEnvironment::Prod;
    static constexpr bool IsDistribution = true;
    static constexpr bool IsChina = true;
    static constexpr bool IsHuawei = false;
    static constexpr bool IsChinaWithSupport = false;
    static constexpr bool IsIOS = false;
    static constexpr bool IsAndroid = true;
    static constexpr bool IsEditor = false;
    static constexpr bool IsDebug = false;
    static constexpr bool Online = true;
    static constexpr bool Facebook = false;
    static constexpr bool AppleSignIn = false;
    static constexpr PaymentsPlatform Payments = PaymentsPlatform::OneSDK;
    // The text tables' code of Simplified Chinese.
    static constexpr const char* DefaultLanguage = "zh-Hans";
    static constexpr const char* StartLanguage = "zh-Hans";
    static constexpr std::chrono::minutes LifeRefreshTime{30};
    static constexpr const char* AppleTeamID_Global = "HRWDLGLB01";
    static constexpr const char* AppleTeamID_China = "HRWDLCHN01";

    // Whether video ads may be offered: in a China build only on a platform other than Android, so never in this
    // edition. A check of another edition's ad paths turns it on for its own run.
    static bool AdsAllowed() { return adsAllowed_; }
    static void AllowAds(bool allowed) { adsAllowed_ = allowed; }

    static AppVersion MinimumSupportedVersion() { return AppVersion{2, 0, 0}; }
    // The application's version text, as the build reports it.
    static std::string ShortVersionString();
    static const AppVersion& Version();
    // The version text, a point and the packaged build number ("0" without one); built once.
    static const std::string& FullVersionString();
    // Throws std::logic_error outside a running application.
    static std::string AppleTeamID();
    // The identity backend's deployment values, deciphered on every read.
    static DeploymentValues Deployment();
    // Throws std::logic_error: this edition takes the game server's settings from the root context.
    [[noreturn]] static void GameConnectionSettings();

    // Where the packaged files live, for the build number and the deployment documents; set by the host.
    static void SetPackagedFolder(std::string folder);
    static const std::string& PackagedFolder();
    // Marks the application as running, for the settings that only a running application has.
    static void SetRunning(bool running);

  private:
    static inline bool adsAllowed_ = !(IsChina && IsAndroid);
};

}  // namespace Harrowdel
