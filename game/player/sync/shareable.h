// A synced record kept once per social login service, so that friends on that service can read it: its file and its
// server resource carry the service's name.
#pragma once

#include "framework/backend/identity/external_login.h"
#include "framework/backend/identity/social_media.h"
#include "game/player/sync/syncable.h"

namespace kestrel::sync {

// The untyped face of a shareable record, for the storages.
class IShareableResult {
  public:
    virtual ~IShareableResult() = default;
    // The member name of the service's login name: "none", "facebook", "apple", "wechat" or "onesdk".
    virtual std::string ServiceName() const = 0;
    // Whether the service has a logged-in user.
    virtual bool ServiceLoggedIn() const = 0;
};

// The service name as text.
std::string LoginServiceName(network::ExternalLoginServiceName name);

template <class T>
class IShareable : public virtual ISyncable<T>, public virtual IShareableResult {
  public:
    // The social service under whose login the record is kept.
    virtual const plat::Ref<Harrowdel::ISocialMediaService>& Service() const = 0;
};

template <class T>
class Shareable : public Syncable<T>, public virtual IShareable<T> {
  public:
    Shareable() = default;
    Shareable(plat::Ref<ISyncService> sync, plat::Ref<Harrowdel::ISocialMediaService> socialService,
              plat::Ref<context::IRootCoroutineStarter> coroutiner)
        : Syncable<T>(std::move(sync), std::move(coroutiner)) {
        service.Set(std::move(socialService));
    }

    const plat::Ref<Harrowdel::ISocialMediaService>& Service() const override { return service.Get(); }
    std::string ServiceName() const override { return LoginServiceName(service->GetServiceName()); }
    bool ServiceLoggedIn() const override { return service && service->IsLoggedIn(); }
    // The persistent data path, "/", the service name, "__", the key.
    std::string GetFileName() const override { return SyncFileName(ServiceName() + "__" + this->Key()); }

    plat::Inject<Harrowdel::ISocialMediaService> service;
};

}  // namespace kestrel::sync
