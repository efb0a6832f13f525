// External login services: thin adapters over an outside login SDK, giving its token and login state in one shape,
// and the provider that maps a service name to the registered service.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/backend/identity/credentials.h"
#include "platform/core/callback.h"
#include "platform/core/promise.h"

namespace kestrel::network {

class IExternalLoginService {
  public:
    virtual ~IExternalLoginService() = default;
    virtual plat::Event<>& LoggedIn() = 0;
    virtual std::optional<std::string> Token() const = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual plat::Ref<plat::Promise<>> Login() = 0;
    virtual plat::Ref<plat::Promise<>> Logout() = 0;
    virtual plat::Ref<plat::Promise<>> Init() = 0;
    virtual ExternalLoginServiceName GetServiceName() const = 0;
};

class IExternalLoginServiceProvider {
  public:
    virtual ~IExternalLoginServiceProvider() = default;
    // The service registered under the name, or null.
    virtual plat::Ref<IExternalLoginService> GetService(ExternalLoginServiceName name) const = 0;
    // Every other registered service, in registration order; a given list is cleared and reused.
    virtual std::vector<plat::Ref<IExternalLoginService>> GetAllServices(
        std::vector<plat::Ref<IExternalLoginService>>* reuse, ExternalLoginServiceName exclude) const = 0;
};

class IExternalLoginServiceRegister {
  public:
    virtual ~IExternalLoginServiceRegister() = default;
    virtual void AddService(plat::Ref<IExternalLoginService> service) = 0;
};

// Services registered under the names they give themselves, in order of registration.
class DefaultExternalLoginServiceProvider : public plat::Object,
                                            public IExternalLoginServiceProvider,
                                            public IExternalLoginServiceRegister {
  public:
    plat::Ref<IExternalLoginService> GetService(ExternalLoginServiceName name) const override;
    std::vector<plat::Ref<IExternalLoginService>> GetAllServices(std::vector<plat::Ref<IExternalLoginService>>* reuse,
                                                                 ExternalLoginServiceName exclude) const override;
    void AddService(plat::Ref<IExternalLoginService> service) override;
    // Registers under a fixed name, whatever the service says of itself.
    void AddService(ExternalLoginServiceName name, plat::Ref<IExternalLoginService> service);

  private:
    std::vector<std::pair<ExternalLoginServiceName, plat::Ref<IExternalLoginService>>> services_;
};

}  // namespace kestrel::network
