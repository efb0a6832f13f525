// What the meta scene binds of the live events: the dispatcher that opens an event's dialog.
#pragma once

namespace plat {
class Context;
}

namespace Harrowdel {

void BindLiveEventDispatcher(plat::Context& context);

}  // namespace Harrowdel
