/*
 * Picks a random level from a share of those the player has reached, passing over recent picks.
 * GetLevel returns a map number or -1, which GetLevelMeta turns into a level or null. The picker
 * becomes ready once the player and then the episode list have arrived. The caller keeps
 * previousLevels: GetLevel may shorten it but does not add its pick.
 */
#include "game/timed/daily/completed_level_picker.h"

#include <algorithm>
#include <cmath>

#include "framework/util/random.h"

namespace Harrowdel {

CompletedLevelPicker::CompletedLevelPicker(plat::Ref<IEpisodeList> episodes,
                                           plat::Ref<SyncablePlayerPromise> playerPromise)
    : episodes(std::move(episodes)) {
    playerPromise->Then(this, [this](const plat::Ref<kestrel::sync::ISyncable<Player>>& value) {
        player = value;
        // The bare name would mean the constructor's parameter, which has been moved from.
        auto listReady = this->episodes->Ready();
        listReady->Then(this, [this] {
            if (ready->IsPending()) ready->Resolve();
        });
        listReady->Fail(this, [this](const plat::Error& error) {
            if (ready->IsPending()) ready->ReportFail(error);
        });
    });
    playerPromise->Fail(this, [this](const plat::Error& error) {
        if (ready->IsPending()) ready->ReportFail(error);
    });
}

plat::Ref<LevelMeta> CompletedLevelPicker::GetLevelMeta(int levelNumber) {
    // Map numbers count from 1 and the slice's lookup from 0: the number itself would give the level after it.
    if (levelNumber < 1) return {};
    return episodes->GetSlice(ProgressionMode::Normal).LevelByIndex(levelNumber - 1);
}

plat::Ref<LevelMeta> CompletedLevelPicker::GetLevelMeta(float levelPool, std::vector<int>& previousLevels) {
    return GetLevelMeta(GetLevel(levelPool, previousLevels));
}

int CompletedLevelPicker::GetLevel(float levelPool, std::vector<int>& previousLevels) {
    IEpisodeListSlice& slice = episodes->GetSlice(ProgressionMode::Normal);
    int progress = player && player->Data() ? player->Data()->progression.GetTotalProgress(ProgressionMode::Normal) : 0;
    // The lookup counts from 0, so a progress of 12 reads index 11; a progress of 0 reads the
    // first level.
    plat::Ref<LevelMeta> last = slice.LevelByIndex(std::max(progress - 1, 0));
    if (!last) return -1;
    // Rounded down: a last map number of 41 and a pool of 0.5 give a limit of 20.
    const int limit = static_cast<int>(std::floor(static_cast<float>(last->SagaMapNumber()) * levelPool));
    std::vector<int> candidates;
    for (const auto& episode : slice.Episodes()) {
        if (!episode) continue;
        for (const auto& level : episode->Levels())
            if (level && level->SagaMapNumber() <= limit && !level->SkipTimeMachine())
                candidates.push_back(level->SagaMapNumber());
    }
    // Drops entries from the front until fewer are left than candidates, so the removal below
    // cannot use up every candidate. With 5 candidates and 7 previous levels, 3 go and 4 stay.
    while (!candidates.empty() && previousLevels.size() >= candidates.size())
        previousLevels.erase(previousLevels.begin());
    for (int recent : previousLevels) {
        auto found = std::find(candidates.begin(), candidates.end(), recent);
        if (found != candidates.end()) candidates.erase(found);
    }
    if (candidates.empty()) return -1;
    return candidates[static_cast<std::size_t>(
        kestrel::util::GlobalRandom().Range(0, static_cast<int>(candidates.size())))];
}

}  // namespace Harrowdel
