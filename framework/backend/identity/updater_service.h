// The update check: one ping to the identity server tells whether this version may still play and what time it is
// on the server. Its answer is shared by every caller and written into the server clock.
#pragma once

#include <cstdint>
#include <string>

#include "framework/backend/identity/server_time.h"
#include "framework/backend/network/network_service.h"

namespace kestrel::network {

struct ServerPingResponse {
    // Milliseconds since 1970, the unit UpdateResponse carries on. The zero it starts with counts
    // as no time, and RemoteUpdaterService then fails the check.
    std::int64_t now = 0;
    // "blocked" sets ForceUpdate alone and "update" sets UpdateAvailable alone; any other text,
    // empty included, sets neither.
    std::string status;
};

// Built with the device's local time already in it: the local service passes that on as it is,
// while the remote one has to overwrite it with SetTime before resolving.
class UpdateResponse {
  public:
    explicit UpdateResponse(bool forceUpdate = false);
    bool ForceUpdate() const { return forceUpdate_; }
    void SetForceUpdate(bool value) { forceUpdate_ = value; }
    bool UpdateAvailable() const { return updateAvailable_; }
    void SetUpdateAvailable(bool value) { updateAvailable_ = value; }
    std::int64_t Time() const { return time_; }
    void SetTime(std::int64_t value) { time_ = value; }

  private:
    bool forceUpdate_;
    bool updateAvailable_ = false;
    std::int64_t time_;
};

class IUpdaterService {
  public:
    virtual ~IUpdaterService() = default;
    virtual plat::Ref<plat::Promise<UpdateResponse>> CheckUpdate(bool forceRecheck) = 0;
    virtual plat::Ref<plat::Promise<plat::Ref<IServerTime>>> GetServerTime(bool forceRecheck) = 0;
    virtual void ForceTimeout(bool force) = 0;
};

class AbstractUpdaterService : public plat::Object, public IUpdaterService {
  public:
    explicit AbstractUpdaterService(plat::Ref<IServerTime> serverTime) : serverTime_(std::move(serverTime)) {}
    plat::Ref<plat::Promise<UpdateResponse>> CheckUpdate(bool forceRecheck) override;
    plat::Ref<plat::Promise<plat::Ref<IServerTime>>> GetServerTime(bool forceRecheck) override;
    // Does nothing unless a subclass has a network to pass it to, as RemoteUpdaterService does.
    void ForceTimeout(bool force) override {}

  protected:
    // Gives the promise that CheckUpdate listens on at once, so it must not be null. It may be one
    // handed out before, and may already be settled.
    virtual plat::Ref<plat::Promise<UpdateResponse>> MakeRequest(bool forceRecheck) = 0;
    plat::Ref<IServerTime> serverTime_;
    plat::Ref<plat::Promise<UpdateResponse>> request_ = plat::MakePromise<UpdateResponse>();
};

class RemoteUpdaterService : public AbstractUpdaterService {
  public:
    RemoteUpdaterService(plat::Ref<IServerTime> serverTime, plat::Ref<IVellumService> network,
                         plat::Ref<IVellumSettings> settings);
    void ForceTimeout(bool force) override { network_->ForceTimeout(force); }

  protected:
    plat::Ref<plat::Promise<UpdateResponse>> MakeRequest(bool forceRecheck) override;

  private:
    plat::Ref<IVellumService> network_;
    plat::Ref<IVellumSettings> settings_;
    // Null until the first ping and again after a failed one; otherwise the check in flight or the
    // last one that succeeded.
    plat::Ref<plat::Promise<UpdateResponse>> promise_;
};

// Answers at once from the device: never blocked, never an update.
class LocalUpdaterService : public AbstractUpdaterService {
  public:
    using AbstractUpdaterService::AbstractUpdaterService;

  protected:
    // Ignores forceRecheck and hands back request_, resolved with a response built during the
    // call.
    plat::Ref<plat::Promise<UpdateResponse>> MakeRequest(bool forceRecheck) override;
};

}  // namespace kestrel::network
