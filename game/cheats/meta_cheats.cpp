#include "game/cheats/meta_cheats.h"

#include <algorithm>

#include "framework/engine/ui_toggler.h"
#include "game/app/scene_context.h"
#include "game/app/scene_extensions.h"
#include "game/dialogs/dialog_binder.h"
#include "platform/core/reflect.h"

namespace Harrowdel::Cheat {

PLAT_REGISTER(GachaButtonCheatMediator, GachaButtonMediator);
PLAT_REGISTER(EnergyContainerCheatMediator, EnergyContainerMediator);

namespace {

void BindRecordCheats(AbstractSceneContext& context, DialogBinder&) {
    kestrel::context::GameContext& game = context;
    game.Mediation().Bind<GachaButton>().To<GachaButtonCheatMediator>();
    game.Mediation().Bind<EnergyContainer>().To<EnergyContainerCheatMediator>();
    // TODO(tournaments): the tournament challenge's score menu and the pre-level dialog's leaderboard menus.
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

void EnergyContainerCheatMediator::OnRegister() {
    EnergyContainerMediator::OnRegister();
    auto toggler = view->GameObject().GetOrAddComponent<Harrowdel::UIToggler>();
    toggler->AddLongPressListener(this, &EnergyContainerCheatMediator::OpenMenu, 0.5f);
}

void EnergyContainerCheatMediator::Changed() {
    if (EnergyChanged) EnergyChanged->Dispatch(PlayerRecord->Data()->energy);
}

void EnergyContainerCheatMediator::AddEnergy(int amount) {
    auto& record = *PlayerRecord->Data();
    const bool wasFull = PlayerLevels && record.energy >= record.GetMaxEnergy(*PlayerLevels);
    record.energy = std::max(0, record.energy + amount);
    if (wasFull && ServerTime) record.lastEnergyUpdate = ServerTime->CurrentMillis();
    PlayerRecord->SaveNow(nullptr);
    Changed();
}

void EnergyContainerCheatMediator::MoveRefill(int seconds) {
    auto& record = *PlayerRecord->Data();
    record.lastEnergyUpdate = record.lastEnergyUpdate + static_cast<std::int64_t>(seconds) * 1000;
    PlayerRecord->SaveNow(nullptr)->Finally(this, [this] { Refresh(); });
}

void EnergyContainerCheatMediator::OpenMenu() {
    CheatList items;
    auto button = [&items](std::string name, std::function<void(Cheat::CheatDialog&)> action) {
        items.push_back(std::make_shared<CheatButton>(std::move(name), std::move(action), true, false));
    };
    button("Set energy to zero", [this](Cheat::CheatDialog&) {
        auto& record = *PlayerRecord->Data();
        record.energy = 0;
        if (ServerTime) record.lastEnergyUpdate = ServerTime->CurrentMillis();
        PlayerRecord->Save(nullptr);
        Changed();
    });
    button("Reset ad cooldown", [this](Cheat::CheatDialog&) {
        PlayerRecord->Data()->lastEnergyAdView = 0;
        PlayerRecord->Save(nullptr);
    });
    button("Reset max purchase", [this](Cheat::CheatDialog&) {
        auto& record = *PlayerRecord->Data();
        if (!record.maxEnergyPurchased) return;
        record.maxEnergyPurchased = false;
        PlayerRecord->Save(nullptr);
    });
    items.push_back(NumberButtons<int>(
        "Mods", {-10, -1, 1, 10, 9999}, [this](int amount, Cheat::CheatDialog&) { AddEnergy(amount); }, false));
    items.push_back(NumberButtons<int>(
        "Time Mods", {-60, -10, -1, 1, 10, 60}, [this](int seconds, Cheat::CheatDialog&) { MoveRefill(seconds); },
        false));
    CheatDialog->Dispatch("Energy", std::move(items), {});
}

}  // namespace Harrowdel::Cheat
