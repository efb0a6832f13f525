// The level's bindings of dice skills: the provider that makes a fresh executor for each examination of a die.
#pragma once

#include "framework/core/game_context.h"
#include "platform/inject/injection_binder.h"

namespace Harrowdel {

void BindLevelSkills(kestrel::context::GameContext& context);

// Each family of skills binds its skill classes to their executors in its own file.
void BindDefensiveSkills(plat::InjectionBinder& binder);  // shields, heals, rebirth, charge, screech, growl, heckle
void BindAreaSkills(plat::InjectionBinder& binder);       // the area attacks up to lightning
void BindRangedSkills(plat::InjectionBinder& binder);     // ray, arrows, fire shield, spark, evil eye, web
void BindTrickSkills(plat::InjectionBinder& binder);      // hypnotize, panda roll, polymorph, swallow, wind

}  // namespace Harrowdel
