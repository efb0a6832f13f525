// Where a player stands with the notice that greets him after an update. The mark is one of the record's read
// messages, named after the version: the start that finds a record last written by an older client adds it unread,
// in the same save as the record's new version, and the notice's last button reads it, in the same save as its gift.
// A record that holds no mark for the running version has no notice waiting, whatever client wrote it before.
#pragma once

#include <string>

#include "game/player/player.h"

namespace Harrowdel::VersionNoticeMark {

// The read message that stands for the notice of a version, given as its dotted text.
std::string MessageId(const std::string& version);
// The notice of the version waits, unless the record holds its mark already, read or not.
void MarkDue(Player& player, const std::string& version);
// The notice of the version waits: its mark is there and not yet read.
bool IsDue(const Player& player, const std::string& version);
// The notice of the version has been read to its end and its gift given.
void MarkSeen(Player& player, const std::string& version);

}  // namespace Harrowdel::VersionNoticeMark
