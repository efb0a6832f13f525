// The game server as the storage of synced records: a load is a GET of the record's resource, a save a POST of its
// JSON, each conditional on the record's entity tag, whose reply tag becomes the record's tag. Per record at most one
// write is in flight and one is queued behind it. A refused tag (412) is final: the write is not repeated, since the
// same tag would be refused again. The one exception is a write whose answer never came: it may have been stored,
// leaving the record a tag behind the server. When the next write is refused on that tag, the unanswered one is sent
// again as it was, which the server takes for the write it stored and answers with its tag, and the refused write
// goes again on that tag.
#pragma once

#include <map>

#include "framework/backend/network/game_server.h"
#include "framework/backend/network/network_service.h"
#include "game/player/sync/sync_service.h"

namespace kestrel::sync::storage {

class CloudSyncStorage : public plat::Object, public virtual IOnlineSyncService {
  public:
    explicit CloudSyncStorage(plat::Ref<network::IGameService> network);

    bool IsConnected() const override;
    plat::Ref<plat::Promise<bool>> Load(plat::Ref<ISyncableResult> syncable,
                                        network::RetryPolicyPtr retryPolicy) override;
    plat::Ref<plat::Promise<>> Save(plat::Ref<ISyncableResult> syncable, network::RetryPolicyPtr retryPolicy) override;

    // "/v1/share/{service}/{key}" for a shareable record, else "/v1/sync/{key}".
    static std::string GetURI(const ISyncableResult& syncable);

  protected:
    // One write, without queueing.
    virtual plat::Ref<plat::Promise<>> DoSave(plat::Ref<ISyncableResult> syncable, network::RetryPolicyPtr retryPolicy);

  private:
    // A write that got no answer: the tag it was sent on and what it carried.
    struct Unanswered {
        std::string tag;
        plat::Doc data;
    };
    // Sends the record as it is now on its tag and settles `result` with the outcome.
    void Write(plat::Promise<>* result, plat::Ref<ISyncableResult> syncable, network::RetryPolicyPtr retryPolicy);
    // Sends the unanswered write again; on its tag's successor the record is written anew, else `refusal` stands.
    void Confirm(plat::Promise<>* result, plat::Ref<ISyncableResult> syncable, Unanswered write,
                 network::RetryPolicyPtr retryPolicy, plat::Error refusal);

    plat::Ref<network::IGameService> network_;
    std::map<const ISyncableResult*, Unanswered> unanswered_;
    std::map<const ISyncableResult*, plat::Ref<plat::Promise<>>> savingSyncables_;
    std::map<const ISyncableResult*, plat::Ref<plat::Promise<>>> pendingSyncables_;
};

}  // namespace kestrel::sync::storage

namespace Harrowdel {

class HarrowdelSyncService : public kestrel::sync::storage::CloudSyncStorage {
  public:
    explicit HarrowdelSyncService(plat::Ref<IGameServer> server);
};

}  // namespace Harrowdel
