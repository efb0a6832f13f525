#include "game/social/image_fetcher.h"

#include <stdexcept>

namespace Harrowdel {

SpritePromise OfflineFriendImageFetcher::Get(const std::string&, const std::string&) {
    auto promise = plat::MakePromise<plat::render::SpriteRef>();
    promise->ReportFail(plat::Error(std::runtime_error(kMessage)));
    return promise;
}

}  // namespace Harrowdel
