#include "game/app/meta/meta_tutorial_bindings.h"

#include "game/data/feature_records.h"
#include "game/player/inventory.h"
#include "game/tutorials/meta/meta_tutorial_controller.h"

namespace Harrowdel {

namespace {

// The meta tutorial records of the tutorials feature, in the catalogue's order.
MetaTutorialRecords MetaTutorialsOf(const plat::Ref<ITutorialsFeature>& feature) {
    MetaTutorialRecords records;
    if (!feature) return records;
    // TODO(tutorials): the catalogue's meta tutorials (ITutorialsFeature.Tutorials, GetMetaTutorials).
    return records;
}

}  // namespace

void BindMetaTutorials(kestrel::context::GameContext& context) {
    plat::InjectionBinder& binder = context.Injection();
    binder.Bind<MetaTutorialExecutorProvider>()
        .ToProvider([&binder] {
            return plat::New<ExecutorProvider<IMetaTutorialExecutor, IMetaTutorialRecord>>(
                plat::Ref<plat::InjectionBinder>(&binder));
        })
        .ToSingleton();
    binder.Bind<IMetaTutorialController>()
        .Bind<ITutorialState>()
        .ToProvider([&binder] {
            using FeaturePromise = plat::Promise<plat::Ref<ITutorialsFeature>>;
            return plat::New<MetaTutorialController>(
                binder.GetInstance<MetaTutorialExecutorProvider>(), binder.TryGetInstance<FeaturePromise>(),
                binder.TryGetInstance<plat::Promise<SyncedPlayer>>(),
                binder.GetInstance<kestrel::context::ICoroutineStarter>(), &MetaTutorialsOf);
        })
        .ToSingleton();
}

}  // namespace Harrowdel
