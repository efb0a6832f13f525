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
    // TODO(titans): for a Titan level, start the battle and, unless the titans service is in test mode, set the
    // level strength's titan hit points to the titan's remaining ones; the sink stays PLAY.
    // Whether the energy was there or not, the attempt goes ahead.
    InventoryController->ConsumeEnergy(MetaRecorder->LevelEnergyCost(), RestartSink(type));
    synced->SaveNow(nullptr)->Finally(this, [this] { LevelLoader->Load("Main", false); });
}

}  // namespace Harrowdel
