// Binds the quest service and every quest type's controller into the root context, and the in-level controllers
// into a level's context.
#pragma once

namespace kestrel::context {
class ExecutorBinding;
class GameContext;
}  // namespace kestrel::context

namespace plat {
class InjectionBinder;
}

namespace Harrowdel {

class QuestBinder {
  public:
    // The root context: the quest service, the controller of each quest type and the sub-quest controllers.
    static void BindCrossContext(kestrel::context::GameContext& context);
    // A level's context: the in-level controllers of the quest types counted inside levels (game/quests/level).
    static void BindLevelSpecific(kestrel::context::GameContext& context);
    // Each quest type's controller on an executor binding of IQuestController over IQuest, and the providers of the
    // sub-quest controllers in the binder.
    static void BindControllers(kestrel::context::ExecutorBinding& binding, plat::InjectionBinder& binder);
};

}  // namespace Harrowdel
