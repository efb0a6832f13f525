// An engine on a virtual clock of 0.1 s frames with tweens installed and one scene loaded.
#pragma once

#include "tests/platform/tween/tween_scene_fixture.h"

namespace kestrel::util::test {

using EngineFixture = plat::test::TweenSceneFixture;

}  // namespace kestrel::util::test
