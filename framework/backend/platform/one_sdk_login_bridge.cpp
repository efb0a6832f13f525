#include "framework/backend/platform/one_sdk_login_bridge.h"

#include "framework/backend/platform/one_sdk_api.h"

namespace Harrowdel::OneSDK {

bool OneSDKApiLoginBridge::LoggedIn() const {
    return OneSDKApi::GetInstance().LoggedIn();
}

std::optional<std::string> OneSDKApiLoginBridge::GetUid() {
    return OneSDKApi::GetInstance().GetUid();
}

void OneSDKApiLoginBridge::LogIn(std::function<void(std::optional<std::string> error)> callback) {
    OneSDKApi::GetInstance().LogIn([callback](OneSDKError error) {
        if (callback) callback(error ? std::optional<std::string>(error->what()) : std::nullopt);
    });
}

void OneSDKApiLoginBridge::Logout(std::function<void()> callback) {
    OneSDKApi::GetInstance().Logout(std::move(callback));
}

}  // namespace Harrowdel::OneSDK
