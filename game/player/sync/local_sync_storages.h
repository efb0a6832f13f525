// Storages that keep a synced record in a local file, plain or validated, the validator that guards a record's
// in-memory image and JSON with hashes, the validated record, and the cloud storage that writes only a record whose
// image is intact.
#pragma once

#include "game/player/sync/cloud_sync_storage.h"
#include "game/player/sync/combined_sync_storages.h"
#include "game/player/sync/syncable.h"

namespace kestrel::sync {

class ISyncableValidator {
  public:
    virtual ~ISyncableValidator() = default;
    virtual bool ValidateInMemoryHash(const ISyncableResult& syncable) = 0;
    virtual void UpdateInMemoryHash(ISyncableResult& syncable) = 0;
    // Sets the record from the JSON when the JSON matches its hash.
    virtual bool ValidateAndSetJson(ISyncableResult& syncable, const std::string& jsonInput,
                                    const std::vector<std::uint8_t>& jsonHash) = 0;
    // The record's JSON and its hash, when the record's image is intact.
    virtual bool GetJsonAndHash(const ISyncableResult& syncable, std::string& jsonContent,
                                std::vector<std::uint8_t>& jsonHash) = 0;
};

class SyncableValidator : public plat::Object, public ISyncableValidator {
  public:
    bool ValidateInMemoryHash(const ISyncableResult& syncable) override;
    void UpdateInMemoryHash(ISyncableResult& syncable) override;
    bool ValidateAndSetJson(ISyncableResult& syncable, const std::string& jsonInput,
                            const std::vector<std::uint8_t>& jsonHash) override;
    bool GetJsonAndHash(const ISyncableResult& syncable, std::string& jsonContent,
                        std::vector<std::uint8_t>& jsonHash) override;

    // SHA-256 of the record's binary image; throws for a type that writes none.
    std::vector<std::uint8_t> InMemoryHash(const ISyncableResult& syncable);
    // SHA-256 of the text's bytes.
    static std::vector<std::uint8_t> JsonHash(const std::string& json);

  private:
    std::vector<std::uint8_t> memoryBytes_;
};

// The failure of a validated record changed behind the validator's back.
SyncException ValidationFailure(const ISyncableResult& syncable);

template <class T>
class IValidatedSyncable : public virtual ISyncable<T> {
  public:
    virtual bool Modify(const std::function<void(T&)>& modify) = 0;
    virtual bool ModifyAndSave(const std::function<void(T&)>& modify, network::RetryPolicyPtr retryPolicy) = 0;
    virtual plat::Ref<plat::Promise<>> ModifyAndSaveNow(const std::function<void(T&)>& modify,
                                                        network::RetryPolicyPtr retryPolicy) = 0;
};

// A synced record whose changes go through Modify, which keeps the hash of its image.
template <class T>
class ValidatedSyncable : public Syncable<T>, public virtual IValidatedSyncable<T> {
  public:
    ValidatedSyncable() = default;
    ValidatedSyncable(plat::Ref<ISyncService> sync, plat::Ref<context::IRootCoroutineStarter> coroutiner,
                      plat::Ref<ISyncableValidator> syncValidator)
        : Syncable<T>(std::move(sync), std::move(coroutiner)) {
        validator.Set(std::move(syncValidator));
    }

    void Initialize(std::shared_ptr<T> data) override {
        Syncable<T>::Initialize(std::move(data));
        validator->UpdateInMemoryHash(*this);
    }
    bool Modify(const std::function<void(T&)>& modify) override {
        if (!validator->ValidateInMemoryHash(*this)) {
            Report();
            return false;
        }
        modify(*this->Data());
        validator->UpdateInMemoryHash(*this);
        return true;
    }
    bool ModifyAndSave(const std::function<void(T&)>& modify, network::RetryPolicyPtr retryPolicy) override {
        if (!Modify(modify)) return false;
        this->Save(std::move(retryPolicy));
        return true;
    }
    plat::Ref<plat::Promise<>> ModifyAndSaveNow(const std::function<void(T&)>& modify,
                                                network::RetryPolicyPtr retryPolicy) override {
        if (!validator->ValidateInMemoryHash(*this)) {
            auto failed = plat::MakePromise<>();
            failed->ReportFail(Report());
            return failed;
        }
        modify(*this->Data());
        validator->UpdateInMemoryHash(*this);
        return this->SaveNow(std::move(retryPolicy));
    }

    plat::Inject<ISyncableValidator> validator;

  private:
    // The failure is also handed to the record's save-error handlers.
    plat::Error Report() {
        plat::Error error(ValidationFailure(*this));
        this->onSaveError_.Dispatch(error);
        return error;
    }
};

}  // namespace kestrel::sync

namespace kestrel::sync::storage {

// A record in its own file (GetFileName), read whole and written whole; the retry policy is not used.
class AbstractLocalSyncStorage : public plat::Object, public virtual ILocalSyncService {
  public:
    plat::Ref<plat::Promise<bool>> Load(plat::Ref<ISyncableResult> syncable,
                                        network::RetryPolicyPtr retryPolicy) override;
    plat::Ref<plat::Promise<>> Save(plat::Ref<ISyncableResult> syncable, network::RetryPolicyPtr retryPolicy) override;

  protected:
    virtual void Deserialize(ISyncableResult& syncable, const std::string& contents) = 0;
    virtual std::string Serialize(const ISyncableResult& syncable) = 0;
};

// The record's JSON through the enciphered JSON; the tag is not kept.
class LocalSyncStorage : public AbstractLocalSyncStorage {
  public:
    explicit LocalSyncStorage(plat::Ref<json::CipherJson> json);

  protected:
    void Deserialize(ISyncableResult& syncable, const std::string& contents) override;
    std::string Serialize(const ISyncableResult& syncable) override;

  private:
    plat::Ref<json::CipherJson> json_;
};

// An enciphered text of four parts: the tag, "1" or "0" for whether the tag is this client's, the Base64 SHA-256 of
// the JSON, and the JSON.
class LocalValidatedSyncStorage : public AbstractLocalSyncStorage, public virtual ILocalValidatedSyncService {
  public:
    LocalValidatedSyncStorage(plat::Ref<json::ICipher> cipher, plat::Ref<ISyncableValidator> validator);

  protected:
    void Deserialize(ISyncableResult& syncable, const std::string& contents) override;
    std::string Serialize(const ISyncableResult& syncable) override;

  private:
    plat::Ref<json::ICipher> cipher_;
    plat::Ref<ISyncableValidator> validator_;
    std::string stringBuilder_;
};

// The cloud storage that refuses to write a record whose image changed behind its validator.
class CloudValidatedSyncStorage : public CloudSyncStorage, public virtual IOnlineValidatedSyncService {
  public:
    CloudValidatedSyncStorage(plat::Ref<network::IGameService> network, plat::Ref<ISyncableValidator> validator);

  protected:
    plat::Ref<plat::Promise<>> DoSave(plat::Ref<ISyncableResult> syncable,
                                      network::RetryPolicyPtr retryPolicy) override;

  private:
    plat::Ref<ISyncableValidator> validator_;
};

}  // namespace kestrel::sync::storage
