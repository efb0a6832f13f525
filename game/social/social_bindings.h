// The social services as the contexts bind them.
#pragma once

#include "platform/inject/injection_binder.h"

namespace Harrowdel {

// The root context's, all cross-context singletons: ISocialService, IAvatarService, the friend picture fetcher of
// an edition without social media, and, in an edition with the social network's login, the deep link handler. The
// root binds the avatar collection's promise (AvatarFeatureResult) by value with the other feature records, and the
// splash calls ISocialService::Init once.
void BindSocialServices(plat::InjectionBinder& injection);

// The meta scene context's: the check of typed names.
void BindSocialMetaServices(plat::InjectionBinder& injection);

}  // namespace Harrowdel
