// The meta screen's blurred background picture as dialogs see it: the dim behind a dialog shows the same picture.
#pragma once

#include <string>

#include "platform/core/object.h"
#include "platform/core/promise.h"

namespace plat {
class Image;
}

namespace Harrowdel {

class IMetaBackgroundCanvas {
  public:
    virtual ~IMetaBackgroundCanvas() = default;
    // The image that shows the picture; its sprite is the blurred picture of the current episode.
    virtual plat::Ref<plat::Image> BlurredBackground() const = 0;
    // Fades the background in, with the sprite when one is given.
    virtual plat::Ref<plat::Promise<>> FadeIn(float time, float delay, const std::string& sprite) = 0;
};

}  // namespace Harrowdel
