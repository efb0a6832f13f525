/*
 * Copies the player's quest progress when the "Meta" scene is exited or TakeSnapshot is called,
 * and later reports how far each quest has moved from that copy. The player comes from a promise,
 * so a snapshot asked for before it resolves is put off until then.
 */
#include "game/quests/service/quest_progress_delta.h"

namespace Harrowdel {

QuestProgressDelta::QuestProgressDelta(plat::Ref<plat::Promise<plat::Ref<SyncedPlayer>>> playerPromise,
                                       plat::Ref<kestrel::engine::IEngineLevelLoader> levelLoader)
    : playerPromise_(std::move(playerPromise)) {
    if (levelLoader) levelLoader->ExitScene().AddListener(this, &QuestProgressDelta::OnExitScene);
}

void QuestProgressDelta::OnExitScene(const std::string& scene) {
    if (scene == "Meta") TakeSnapshot();
}

void QuestProgressDelta::TakeSnapshot() {
    if (player_ || !playerPromise_) {
        Snapshot();
        return;
    }
    playerPromise_->Then(this, [this](const plat::Ref<SyncedPlayer>&) { Snapshot(); });
}

void QuestProgressDelta::Snapshot() {
    if (playerPromise_ && playerPromise_->IsResolved()) {
        const auto& synced = std::get<0>(playerPromise_->Result());
        if (synced) player_ = synced->Data();
    }
    progress_.clear();
    if (!player_) return;
    for (const auto& [key, value] : player_->quests.Progress) progress_[key] = value;
}

const plat::OrderedMap<std::string, int>& QuestProgressDelta::GetProgressDelta() {
    delta_.clear();
    if (progress_.empty() || !player_) return delta_;
    for (const auto& [key, value] : player_->quests.Progress) {
        auto before = progress_.find(key);
        // A key the snapshot lacks reports 0, not its full value: a snapshot of a=3 against
        // current a=5, b=4 gives a=2, b=0.
        delta_[key] = before == progress_.end() ? 0 : value - before->second;
    }
    return delta_;
}

}  // namespace Harrowdel
