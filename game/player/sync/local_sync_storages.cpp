/*
 * Guards synced records with SHA-256 hashes and keeps them in local files. In memory the hash
 * covers a record's binary image; in a validated file it covers the JSON text.
 * AbstractLocalSyncStorage does the file work and turns exceptions thrown while reading or writing
 * into failed promises, while its subclasses turn a record into text and back. A validated save
 * checks the image before it produces JSON; a validated load checks the JSON's hash before it sets
 * the data, then renews the image hash. The validated cloud save makes the same image check before
 * handing over to its base class.
 */
#include "game/player/sync/local_sync_storages.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/core/promise_util.h"
#include "platform/device/crypto.h"

namespace kestrel::sync {

namespace crypto = plat::crypto;

std::vector<std::uint8_t> SyncableValidator::InMemoryHash(const ISyncableResult& syncable) {
    // The buffer is a member reused by each call, so it must be emptied first or the hash would
    // cover the previous record too; one validator cannot hash from two threads at once.
    memoryBytes_.clear();
    if (!syncable.WriteImage(memoryBytes_))
        throw std::invalid_argument(fmt::format(
            "Type {} cannot be used for in-memory validation, since it does not implement IInMemoryValidatable.",
            syncable.Key()));
    auto hash = crypto::Sha256(memoryBytes_);
    return {hash.begin(), hash.end()};
}

std::vector<std::uint8_t> SyncableValidator::JsonHash(const std::string& json) {
    auto hash = crypto::Sha256(crypto::ToBytes(json));
    return {hash.begin(), hash.end()};
}

bool SyncableValidator::ValidateInMemoryHash(const ISyncableResult& syncable) {
    const auto& stored = syncable.InMemoryHash();
    // A record whose hash was never set counts as invalid. Testing for that first also means no
    // image is asked for, so a type without one gets false here instead of the exception.
    return !stored.empty() && stored == InMemoryHash(syncable);
}

// Declares the present image the valid one. Call it only after an intended change, since whatever
// the record holds now will pass the next check.
void SyncableValidator::UpdateInMemoryHash(ISyncableResult& syncable) {
    syncable.SetInMemoryHash(InMemoryHash(syncable));
}

bool SyncableValidator::GetJsonAndHash(const ISyncableResult& syncable, std::string& jsonContent,
                                       std::vector<std::uint8_t>& jsonHash) {
    // On refusal both output arguments stay as the caller passed them.
    if (!ValidateInMemoryHash(syncable)) return false;
    jsonContent = plat::WriteJson(syncable.WriteData(), plat::RecordJsonWriteOptions());
    jsonHash = JsonHash(jsonContent);
    return true;
}

bool SyncableValidator::ValidateAndSetJson(ISyncableResult& syncable, const std::string& jsonInput,
                                           const std::vector<std::uint8_t>& jsonHash) {
    // Compared before parsing, so text that does not match its hash never reaches the parser and
    // the record keeps its data.
    if (JsonHash(jsonInput) != jsonHash) return false;
    syncable.SetDataObject(syncable.ReadDataObject(plat::ParseJson(jsonInput, plat::RecordJsonReadOptions())));
    // Without this the new data would be measured against the hash of the old, and the next Modify
    // or save would be refused.
    UpdateInMemoryHash(syncable);
    return true;
}

SyncException ValidationFailure(const ISyncableResult& syncable) {
    return SyncException("Failed to validate data", SyncState::ERROR_INTEGRITY_FAILED, &syncable);
}

}  // namespace kestrel::sync

namespace kestrel::sync::storage {

using promise::PromiseUtil;

namespace {
// A file that exists but cannot be opened any more vanished while being read.
std::optional<std::string> ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) throw std::runtime_error("Failed to read " + path);
    return text.str();
}

// Written beside the file and moved over it, so the file is either old or new.
void WriteWhole(const std::string& path, const std::string& text) {
    std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path());
    std::filesystem::path temporary = target;
    // Appended to the file name, so "a/b.dat" is written as "a/b.dat.tmp" in the same directory
    // and the move stays within it.
    temporary += ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file) throw std::runtime_error("Failed to write " + path);
        file << text;
        // Flushing before the test brings out errors of buffered writes; the destructor would
        // swallow them and a cut-off file would be moved into place.
        file.flush();
        if (!file) throw std::runtime_error("Failed to write " + path);
    }
    // The block above has closed the stream by now, so the finished file is what gets moved.
    std::filesystem::rename(temporary, target);
}
}  // namespace

plat::Ref<plat::Promise<bool>> AbstractLocalSyncStorage::Load(plat::Ref<ISyncableResult> syncable,
                                                              network::RetryPolicyPtr) {
    std::string path = syncable->GetFileName();
    // A missing file is no failure: the record gets a new data object and the promise yields
    // false, which tells the caller that nothing was stored.
    if (!std::filesystem::exists(path)) {
        syncable->SetDataObject(syncable->NewDataObject());
        return PromiseUtil::Success(false);
    }
    try {
        std::optional<std::string> contents = ReadWhole(path);
        if (!contents)
            return PromiseUtil::Failure<bool>(
                SyncException("Data could not be found.", SyncState::ERROR_NOT_FOUND, syncable.Get()));
        Deserialize(*syncable, *contents);
    } catch (const SyncException& error) {
        // Caught ahead of the general case so that a state such as ERROR_INTEGRITY_FAILED reaches
        // the caller; other exceptions become ERROR_UKNOWN with the original kept inside.
        return PromiseUtil::Failure<bool>(plat::Error(error));
    } catch (const std::exception& error) {
        return PromiseUtil::Failure<bool>(SyncException(error.what(), SyncState::ERROR_UKNOWN, syncable.Get(),
                                                        plat::Error(std::current_exception())));
    }
    return PromiseUtil::Success(true);
}

plat::Ref<plat::Promise<>> AbstractLocalSyncStorage::Save(plat::Ref<ISyncableResult> syncable,
                                                          network::RetryPolicyPtr) {
    try {
        // Serialize runs to its end before WriteWhole touches the disk, so a record that fails
        // validation leaves the existing file as it was.
        WriteWhole(syncable->GetFileName(), Serialize(*syncable));
    } catch (const SyncException& error) {
        return PromiseUtil::Failure<>(plat::Error(error));
    } catch (const std::exception& error) {
        return PromiseUtil::Failure<>(SyncException(error.what(), SyncState::ERROR_UKNOWN, syncable.Get(),
                                                    plat::Error(std::current_exception())));
    }
    return PromiseUtil::Success();
}

LocalSyncStorage::LocalSyncStorage(plat::Ref<json::CipherJson> json) : json_(std::move(json)) {}

void LocalSyncStorage::Deserialize(ISyncableResult& syncable, const std::string& contents) {
    syncable.SetDataObject(syncable.DeserializeWith(*json_, contents));
}

std::string LocalSyncStorage::Serialize(const ISyncableResult& syncable) {
    return syncable.SerializeWith(*json_);
}

LocalValidatedSyncStorage::LocalValidatedSyncStorage(plat::Ref<json::ICipher> cipher,
                                                     plat::Ref<ISyncableValidator> validator)
    : cipher_(std::move(cipher)), validator_(std::move(validator)) {}

std::string LocalValidatedSyncStorage::Serialize(const ISyncableResult& syncable) {
    std::string json;
    std::vector<std::uint8_t> hash;
    if (!validator_->GetJsonAndHash(syncable, json, hash))
        throw SyncException("Failed to validate data when saving", SyncState::ERROR_INTEGRITY_FAILED, &syncable);
    // The JSON goes last because it may hold line breaks itself. The tag must hold none, as
    // Deserialize cuts at the first three.
    stringBuilder_.clear();
    stringBuilder_ += syncable.ETag();
    stringBuilder_ += '\n';
    stringBuilder_ += syncable.ETagFromLastSave() ? "1" : "0";
    stringBuilder_ += '\n';
    stringBuilder_ += crypto::Base64Encode(hash);
    stringBuilder_ += '\n';
    stringBuilder_ += json;
    return cipher_->Encrypt(stringBuilder_);
}

void LocalValidatedSyncStorage::Deserialize(ISyncableResult& syncable, const std::string& contents) {
    SyncException refused("Failed to validate loaded data", SyncState::ERROR_INTEGRITY_FAILED, &syncable);
    std::string text = cipher_->Decrypt(contents);
    // A missing break is passed on as npos, so testing the third is enough. For "abc", "1", "HASH"
    // and "{}" joined by breaks, the positions are 3, 5 and 10: the hash is the 4 characters from
    // 6, and the JSON starts at 11.
    std::size_t first = text.find('\n');
    std::size_t second = first == std::string::npos ? first : text.find('\n', first + 1);
    std::size_t third = second == std::string::npos ? second : text.find('\n', second + 1);
    if (third == std::string::npos) throw refused;
    std::vector<std::uint8_t> hash;
    try {
        hash = crypto::Base64Decode(std::string_view(text).substr(second + 1, third - second - 1));
    } catch (const crypto::CryptoError&) {
        throw refused;
    }
    syncable.SetETag(text.substr(0, first));
    // Just the character "1" right after the first break counts as true; anything else reads as
    // false.
    syncable.SetETagFromLastSave(text.compare(first + 1, 1, "1") == 0);
    if (!validator_->ValidateAndSetJson(syncable, text.substr(third + 1), hash)) throw refused;
}

CloudValidatedSyncStorage::CloudValidatedSyncStorage(plat::Ref<network::IGameService> network,
                                                     plat::Ref<ISyncableValidator> validator)
    : CloudSyncStorage(std::move(network)), validator_(std::move(validator)) {}

plat::Ref<plat::Promise<>> CloudValidatedSyncStorage::DoSave(plat::Ref<ISyncableResult> syncable,
                                                             network::RetryPolicyPtr retryPolicy) {
    // The check comes before the pointer is moved into the base call, and a refused record is
    // never passed on to it.
    if (!validator_->ValidateInMemoryHash(*syncable))
        return PromiseUtil::Failure<>(
            SyncException("Failed to validate data when saving", SyncState::ERROR_INTEGRITY_FAILED, syncable.Get()));
    return CloudSyncStorage::DoSave(std::move(syncable), std::move(retryPolicy));
}

}  // namespace kestrel::sync::storage
