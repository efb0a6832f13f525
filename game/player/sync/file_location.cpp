/*
 * Builds the directory strings for the player's local files, reading the database id afresh on
 * each call, so UserPath changes once an id arrives.
 */
#include "game/player/sync/file_location.h"

#include "game/data/persistent_data.h"

namespace kestrel::sync {

FileLocationProvider::FileLocationProvider(plat::Ref<network::IDatabaseIdProvider> databaseId)
    : databaseId_(std::move(databaseId)) {}

std::string FileLocationProvider::UserPath() const {
    const network::OptionalText& id = databaseId_->Data();
    return ApplicationPath() + "/" + id.value_or("user") + "/";
}

std::string FileLocationProvider::ApplicationPath() const {
    // Trailing slashes are dropped, but a lone "/" stays.
    std::string path = io::PersistentData::FullPath("").string();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace kestrel::sync
