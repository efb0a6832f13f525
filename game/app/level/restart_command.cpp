#include "game/app/level/level_start.h"

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(RestartCommand, plat::Command);

ResourceSink RestartSink(LevelType type) {
    switch (type) {
        case LevelType::Tournament:
            return ResourceSink::PLAYTOURNAMENT;
        case LevelType::DailyEvent:
            return ResourceSink::PLAYDAILYLEVEL;
        case LevelType::SpecialEvent:
            return ResourceSink::SPECIALEVENT;
        case LevelType::RecurringEvent:
            return ResourceSink::RECURRINGEVENT;
        case LevelType::Adventure:
            return ResourceSink::SIDEMISSION;
        default:
            return ResourceSink::PLAY;
    }
}

void RestartCommand::Execute() {
    Player->Then(this, &RestartCommand::Restart);
}

void RestartCommand::Restart(plat::Ref<kestrel::sync::ISyncable<Harrowdel::Player>> synced) {
    const auto& selected = MetaRecorder->SelectedLevel();
    LevelType type = selected ? selected->type : LevelType::Sagamap;
    // Another fight at the titan spends an attempt; it starts from the titan's hit points as the guild left them,
    // unless the service is testing a fixed titan. The energy sink stays PLAY.
    if (type == LevelType::Titan && TitansService) {
        TitansService->StartBattle();
        const TitanInstancePtr titan = TitansService->CurrentTitan().Data();
        plat::Ref<ILevelParameters> parameters = MetaRecorder->LevelParameters();
        auto strength = parameters ? plat::Cast<IConfigurableLevelStrength>(parameters->GetLevelStrength())
                                   : plat::Ref<IConfigurableLevelStrength>();
        if (!TitansService->TestMode() && titan && strength) strength->SetTitanHitPoints(titan->RemainingHitPoints());
    }
    // Whether the energy was there or not, the attempt goes ahead.
    InventoryController->ConsumeEnergy(MetaRecorder->LevelEnergyCost(), RestartSink(type));
    synced->SaveNow(nullptr)->Finally(this, [this] { LevelLoader->Load("Main", false); });
}

}  // namespace Harrowdel
