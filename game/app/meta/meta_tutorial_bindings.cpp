#include "game/app/meta/meta_tutorial_bindings.h"

#include "framework/io/resource_manager.h"
#include "game/data/feature_records.h"
#include "game/highlight/highlighter.h"
#include "game/highlight/ui_highlighter.h"
#include "game/player/inventory.h"
#include "game/popdown/pop_down_text.h"
#include "game/titans/screens/titan_battle_tutorial.h"
#include "game/tutorials/meta/meta_tutorial_controller.h"
#include "game/tutorials/meta/meta_tutorial_executors.h"
#include "platform/ui/ui_raise.h"

namespace Harrowdel {

namespace {

// The meta tutorial records of the tutorials feature, in the catalogue's order, with the text box and hand
// templates they name loaded through the scene's resources: the records are shared with the level, whose scene
// takes its loads away with it.
MetaTutorialRecords MetaTutorialsOf(const plat::Ref<ITutorialsFeature>& feature,
                                    const plat::Ref<kestrel::io::IResourceManager>& resources) {
    MetaTutorialRecords records;
    auto catalogue = feature ? plat::Cast<IAvailableTutorials>(feature->Tutorials()) : nullptr;
    if (!catalogue) return records;
    std::vector<plat::Ref<ITutorial>> tutorials;
    catalogue->GetMetaTutorials(tutorials);
    for (const auto& tutorial : tutorials) {
        auto meta = plat::Cast<IMetaTutorial>(tutorial);
        if (!meta) continue;
        if (auto record = plat::Cast<Tutorial>(tutorial); record && resources) record->LoadResources(*resources);
        records.push_back(meta);
    }
    return records;
}

}  // namespace

void BindMetaTutorials(kestrel::context::GameContext& context) {
    plat::InjectionBinder& binder = context.Injection();
    // The tutorials' text box over the map and its dialogs.
    // Over the dialogs too: a lesson goes on in the dice box, the team dialog and the Wyrdlot.
    plat::Ref<PopDownText> texts;
    context.BindFromHierarchy<IPopDownText, PopDownText>(&texts);
    if (texts) plat::ui::Raise(texts->GameObject(), UiHighlighter::kTextOrder);
    // The dim and raise of the meta screens, unless the scene binds its own: the scene's canvas dims under what
    // the tutorials raise. With no dim object in the scene it raises nothing and answers at once, so that the
    // scripts still lead the player.
    if (!binder.HasBinding<IHighlighter>()) {
        plat::Ref<HighlighterDim> dim;
        context.BindFromHierarchy<HighlighterDim>(&dim, true);
        binder.Bind<IHighlighter>().ToProvider([dim] { return plat::New<UiHighlighter>(dim); }).ToSingleton();
    }
    BindMetaTutorialExecutors(binder);
    binder.Bind(typeid(TitanBattleMetaTutorial)).To<TitanBattleMetaTutorialExecutor>();
    binder.Bind<MetaTutorialExecutorProvider>()
        .ToProvider([&binder] {
            return plat::New<ExecutorProvider<IMetaTutorialExecutor, IMetaTutorial>>(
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
                binder.GetInstance<kestrel::context::ICoroutineStarter>(),
                [resources = binder.TryGetInstance<kestrel::io::IResourceManager>()](
                    const plat::Ref<ITutorialsFeature>& feature) { return MetaTutorialsOf(feature, resources); });
        })
        .ToSingleton();
}

}  // namespace Harrowdel
