/*
 * Keeps a separate dice team for each block of hard levels and switches the player between modes.
 * A team is not stored as a list: each die maps team indexes to slots, and a positioner reads and
 * writes that map for one index. When a first win leads into a new block, the finished team is
 * carried over to the next one.
 */
#include "game/meta/modes/hard_mode.h"

#include <climits>
#include <stdexcept>

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(HardModeService, plat::Object);

int HardModeSetIndex(int sagamapNumber) {
    // Level 5 gives 0, level 6 gives 0 / 5 + 1 = 1, level 10 gives 4 / 5 + 1 = 1 and level 11
    // gives 5 / 5 + 1 = 2.
    return sagamapNumber <= 5 ? 0 : (sagamapNumber - 6) / 5 + 1;
}

int HardModeDicePositioner::GetPosition(const Dice& dice) const {
    const auto& positions = dice.HardModePositions();
    auto found = positions.find(setIndex_);
    return found == positions.end() ? -1 : found->second;
}

void HardModeDicePositioner::SetPosition(Dice& dice, int slot) const {
    auto& positions = dice.HardModePositions();
    if (slot >= 0)
        positions[setIndex_] = slot;
    else
        positions.erase(setIndex_);
}

void HardModeService::PostConstruct() {
    if (FeaturePromise)
        FeaturePromise->Then(this, [this](const plat::Ref<IHardModeFeature>& feature) { feature_ = feature; });
    MetaRecorder->LevelCompleted().AddListener(this, &HardModeService::OnLevelCompleted);
}

int HardModeService::RequiredProgress() const {
    // Until the feature record arrives, the requirement is out of reach.
    return feature_ ? feature_->RequiredProgress() : INT_MAX;
}

plat::Ref<IDicePositioner> HardModeService::GetPositioner(int sagamapNumber) {
    if (sagamapNumber < 1) throw std::invalid_argument("Value must be at least 1. (Parameter 'sagamapNumber')");
    int index = HardModeSetIndex(sagamapNumber);
    auto& cached = cachedPositioners_[index];
    if (!cached) cached = plat::New<HardModeDicePositioner>(index);
    return cached;
}

plat::Ref<plat::Promise<>> HardModeService::SetProgressionMode(ProgressionMode mode) {
    auto done = plat::MakePromise<>();
    const auto& data = Player->Data();
    if (!data) {
        done->ReportFail(plat::Error(std::runtime_error("no player record")));
        return done;
    }
    Progression& progression = data->progression;
    // A negative total means hard mode has no progress yet, so it starts at 0; progress already
    // made is kept.
    if (mode == ProgressionMode::Hard && progression.GetTotalProgress(ProgressionMode::Hard) < 0)
        progression.SetProgress(ProgressionMode::Hard, 0);
    bool persistent = feature_ && feature_->PersistentToggle();
    progression.SetMode(mode, mode != ProgressionMode::Normal && !persistent);
    done->Resolve();
    return done;
}

bool HardModeService::IsUsableInLevel(const Dice& dice, const LevelRef& level) const {
    if (!level || !AvailableDice) return false;
    return level->GetFortunesFavor().IsActive(AvailableDice->Element(dice.Type()));
}

void HardModeService::OnLevelCompleted(const LevelResult& result) {
    if (!result.firstTime || result.type != LevelType::Sagamap || !result.levelMeta) return;
    const auto& data = Player->Data();
    if (!data || data->progression.GetMode() != ProgressionMode::Hard) return;
    int number = result.levelMeta->SagaMapNumber();
    if (number < 1) return;
    plat::Ref<IDicePositioner> from = GetPositioner(number);
    plat::Ref<IDicePositioner> to = GetPositioner(number + 1);
    // Positioners are cached by index, so equal references mean the same team: winning level 4
    // stops here, while winning level 5 goes on from team 0 to team 1.
    if (from == to) return;
    LevelRef next = EpisodeList->GetSlice(ProgressionMode::Hard).Next(result.levelMeta);
    // A favoured die outside the old team reads as -1, which also erases its slot in the new team.
    // Dice the next level does not favour keep the slot they had there.
    if (next)
        for (auto& die : data->dice)
            if (die && IsUsableInLevel(*die, next)) to->SetPosition(*die, from->GetPosition(*die));
    Player->Save(nullptr);
}

}  // namespace Harrowdel
