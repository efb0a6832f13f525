#include "game/player/version_notice_mark.h"

namespace Harrowdel::VersionNoticeMark {

namespace {

// The message's index counts the notice's ends read: none while it waits, one once its gift is given.
constexpr int kWaiting = 0;
constexpr int kRead = 1;
constexpr const char* kReadAction = "SEEN";

}  // namespace

std::string MessageId(const std::string& version) {
    return "VersionNotice_" + version;
}

void MarkDue(Player& player, const std::string& version) {
    if (player.HasReadMessage(MessageId(version))) return;
    player.MarkMessageAsRead(MessageId(version), kWaiting, "");
}

bool IsDue(const Player& player, const std::string& version) {
    return player.HasReadMessage(MessageId(version), kWaiting);
}

void MarkSeen(Player& player, const std::string& version) {
    player.MarkMessageAsRead(MessageId(version), kRead, kReadAction);
}

}  // namespace Harrowdel::VersionNoticeMark
