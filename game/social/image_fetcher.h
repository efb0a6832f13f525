// Pictures fetched from the network by address, and the friend picture fetcher of an edition without social media,
// which answers every request with a failure.
#pragma once

#include <string>

#include "platform/core/promise.h"
#include "platform/render/sprite_library.h"

namespace Harrowdel {

using SpritePromise = plat::Ref<plat::Promise<plat::render::SpriteRef>>;

class IImageFetcher {
  public:
    virtual ~IImageFetcher() = default;
    virtual SpritePromise Get(const std::string& url, const std::string& cacheKey) = 0;
};

class IFriendImageFetcher : public virtual IImageFetcher {};

class OfflineFriendImageFetcher : public plat::Object, public IFriendImageFetcher {
  public:
    static constexpr const char* kMessage = "Friend pictures are not supported";
    SpritePromise Get(const std::string& url, const std::string& cacheKey) override;
};

}  // namespace Harrowdel
