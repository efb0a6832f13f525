// Binds each meta tutorial record class of this edition to its executor class; a fresh executor per resolution.
#pragma once

#include "platform/inject/injection_binder.h"

namespace Harrowdel {

void BindMetaTutorialExecutors(plat::InjectionBinder& binder);

}  // namespace Harrowdel
