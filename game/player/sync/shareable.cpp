/*
 * Maps a login service to the fixed text that goes into a shareable record's file name, so
 * changing a string here changes which file is looked up.
 */
#include "game/player/sync/shareable.h"

namespace kestrel::sync {

std::string LoginServiceName(network::ExternalLoginServiceName name) {
    switch (name) {
        case network::ExternalLoginServiceName::none:
            return "none";
        case network::ExternalLoginServiceName::facebook:
            return "facebook";
        case network::ExternalLoginServiceName::apple:
            return "apple";
        case network::ExternalLoginServiceName::wechat:
            return "wechat";
        case network::ExternalLoginServiceName::onesdk:
            return "onesdk";
    }
    // Reached only by a value outside the cases above.
    return "none";
}

}  // namespace kestrel::sync
