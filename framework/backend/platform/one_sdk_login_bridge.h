// The channel login's view of the channel SDK bridge.
#pragma once

#include "framework/backend/identity/external_login_services.h"

namespace Harrowdel::OneSDK {

class OneSDKApiLoginBridge : public IOneSDKLoginBridge {
  public:
    bool LoggedIn() const override;
    std::optional<std::string> GetUid() override;
    void LogIn(std::function<void(std::optional<std::string> error)> callback) override;
    void Logout(std::function<void()> callback) override;
};

}  // namespace Harrowdel::OneSDK
