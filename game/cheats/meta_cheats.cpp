#include "game/cheats/meta_cheats.h"

#include <algorithm>

#include "framework/engine/ui_toggler.h"
#include "game/app/scene_context.h"
#include "game/app/scene_extensions.h"
#include "game/dialogs/dialog_binder.h"
#include "platform/core/reflect.h"

namespace Harrowdel::Cheat {

PLAT_REGISTER(GachaButtonCheatMediator, GachaButtonMediator);

namespace {

void BindRecordCheats(AbstractSceneContext& context, DialogBinder&) {
    kestrel::context::GameContext& game = context;
    game.Mediation().Bind<GachaButton>().To<GachaButtonCheatMediator>();
}

SceneExtensionRegistrar recordCheats("Meta", &BindRecordCheats);

}  // namespace

void GachaButtonCheatMediator::OnRegister() {
    GachaButtonMediator::OnRegister();
    auto toggler = view->GameObject().GetOrAddComponent<Harrowdel::UIToggler>();
    toggler->AddLongPressListener(this, &GachaButtonCheatMediator::OpenMenu, 0.5f);
}

void GachaButtonCheatMediator::AddFreeRolls(int amount) {
    auto& record = *Player->Data();
    record.freeGachaRolls = std::max(0, record.freeGachaRolls + amount);
    Player->Save(nullptr);
    UpdateIndicator();
}

void GachaButtonCheatMediator::OpenMenu() {
    CheatList items;
    items.push_back(NumberButtons<int>(
        "Free Rolls", {-1, 1}, [this](int amount, Cheat::CheatDialog&) { AddFreeRolls(amount); }, false));
    CheatDialog->Dispatch("Gacha", std::move(items), {});
}

}  // namespace Harrowdel::Cheat
