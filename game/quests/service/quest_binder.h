// Binds the quest service and every quest type's controller into the root context, and the in-level controllers
// into a level's context.
#pragma once

namespace kestrel::context {
class GameContext;
}

namespace Harrowdel {

class QuestBinder {
  public:
    // The root context: the quest service, the controller of each quest type and the sub-quest controllers.
    static void BindCrossContext(kestrel::context::GameContext& context);
    // A level's context: the in-level controllers of the quest types counted inside levels (game/quests/level).
    static void BindLevelSpecific(kestrel::context::GameContext& context);
};

}  // namespace Harrowdel
