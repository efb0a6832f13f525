// The daily levels' cheats: a daily level service whose clock runs at a shift of its own, and the events hub's menu
// that moves that clock and marks today's level started, played or not played.
#pragma once

#include <cstdint>

#include "game/cheats/cheat_dialog.h"
#include "game/timed/daily/daily_level_service.h"
#include "game/timed/hub/events_hub.h"

namespace Harrowdel::Cheat {

// The daily level service on a shifted clock: everything it decides by the time sees the shift.
class DailyLevelCheatService : public DailyLevelService {
  public:
    using DailyLevelService::DailyLevelService;

    // Milliseconds added to the server's time.
    std::int64_t TimeDelta = 0;

    DateTime Now() const override;
    // Moves the clock back by the span, so that the time left on its countdowns grows by it.
    void Shift(std::int64_t milliseconds) { TimeDelta -= milliseconds; }
};

class DailyLevelDialogCheatMediator : public DailyLevelDialogMediator {
  public:
    static constexpr std::int64_t kDay = 86'400'000;
    static constexpr std::int64_t kHour = 3'600'000;
    static constexpr std::int64_t kMinute = 60'000;
    static constexpr std::int64_t kSecond = 1'000;

    plat::Inject<DailyLevelCheatService> CheatService;
    plat::Inject<kestrel::sync::ISyncable<Harrowdel::Player>> Player;
    plat::Inject<CheatDialogSignal> CheatDialog;
    plat::Inject<kestrel::network::IServerTime> ServerTime;

    void OnRegister() override;

  private:
    void OpenMenu();
    void Write(DateTime started, DateTime completed);
};

}  // namespace Harrowdel::Cheat
