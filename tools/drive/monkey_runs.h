// The driver's monkey: random play from a new or a returning player, against a stand-in server that may fail.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "framework/engine/level_kinds.h"
#include "game/main/game_options.h"
#include "platform/host/host.h"

namespace Harrowdel::Drive {

struct MonkeyOptions {
    int frames = 0;
    std::uint64_t seed = 1;
    // A returning player with this many levels of that map won (as the script verb `progress`); none: a new player.
    std::optional<ProgressionMode> progressMode;
    int progressWon = 0;
    // The device folder already holds a returning player, made by an earlier run with the same folder (a script
    // that played the record into being): the monkey plays on from it as from a --progress record.
    bool keptRecord = false;
    // Server faults begun in a minute of the game's clock, on average; 0 for none. Only with the in-process server.
    double serverFaultsPerMinute = 0.0;
};

// Plays `frames` frames of random input (plat::Driver::RunMonkey), with the screen check and, ten times a second of
// the game's clock and at the end, a check of the player record for a negative balance (gold, diamonds, energy,
// free rolls, a die's shards); each new entity tag of the record, the server's confirmation of a load or a save, is
// written out as "record tag", each claim or collection (quests, calendar, patrols, tournament scores) as
// "collected", and each change of the loaded scenes as "scenes". Without a server URL in the game
// options, the stand-in server runs in this process on a database in the data folder, so that its faults can be
// switched. A returning player's run never confirms the deletion of the account, and a new login there is a
// finding. When the monkey confirms leaving the game, the game quits as it would and is started again on the same
// device and server, until the frames are played. Prints each finding and a summary line; 1 on any finding or logged
// error. The error that the player loader logs by design for a new player ("not found") counts as a warning until the
// server has confirmed the record once.
int Monkey(const plat::HostOptions& hostOptions, GameOptions gameOptions, const MonkeyOptions& options,
           std::ostream& out);

}  // namespace Harrowdel::Drive
