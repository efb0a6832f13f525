/*
 * Holds the one promise pool that players of all kinds share.
 */
#include "game/effects/effect_player.h"

namespace Harrowdel {

EffectPromisePool& EffectPromisePool::Shared() {
    static EffectPromisePool pool;
    return pool;
}

}  // namespace Harrowdel
