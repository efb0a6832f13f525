// Where local files of the player live, and the cache-duration mark of record types whose friends' copies may be
// kept locally.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "framework/backend/network/token_providers.h"
#include "game/player/player_records.h"
#include "platform/core/object.h"

namespace kestrel::sync {

class IFileLocationProvider {
  public:
    virtual ~IFileLocationProvider() = default;
    // The persistent data path, "/", the player's database id ("user" before there is one), "/".
    virtual std::string UserPath() const = 0;
    // The persistent data path.
    virtual std::string ApplicationPath() const = 0;
};

class FileLocationProvider : public plat::Object, public IFileLocationProvider {
  public:
    explicit FileLocationProvider(plat::Ref<network::IDatabaseIdProvider> databaseId);
    std::string UserPath() const override;
    std::string ApplicationPath() const override;

  private:
    plat::Ref<network::IDatabaseIdProvider> databaseId_;
};

// A record type that friends' copies may be cached for: specialise with the duration in seconds.
//     template <> struct CachedAttribute<PlayerProgress> { static constexpr std::int64_t DurationInSeconds = 3600; };
template <class T>
struct CachedAttribute {};

// The cache duration of a type in seconds, or nothing when the type carries no mark.
template <class T>
constexpr std::optional<std::int64_t> GetCached() {
    if constexpr (requires { CachedAttribute<T>::DurationInSeconds; }) {
        return CachedAttribute<T>::DurationInSeconds;
    } else {
        return std::nullopt;
    }
}

// Friends' copies of the shared progress are good for an hour.
template <>
struct CachedAttribute<Harrowdel::PlayerProgress> {
    static constexpr std::int64_t DurationInSeconds = 3600;
};

}  // namespace kestrel::sync
