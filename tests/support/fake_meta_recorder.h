// The map's record of the level selection, for tests that only read it: the level a test selects (none until
// then), the one before it, and a retry's energy cost; selecting, recording and moving on do nothing.
#pragma once

#include <optional>
#include <vector>

#include "game/data/meta_recorder.h"
#include "platform/core/callback.h"
#include "platform/core/object.h"

namespace Harrowdel::testing {

struct FakeMetaRecorder : plat::Object, IMetaRecorder {
    std::optional<Harrowdel::SelectedLevel> selection;
    std::optional<Harrowdel::SelectedLevel> previous;
    int energyCost = 5;
    int metaVisits = 1;
    bool helpShown = true;

    plat::Event<const Harrowdel::SelectedLevel&> selected;
    plat::Event<const LevelResult&> completed;
    std::vector<LevelResult> results;

    plat::Event<const Harrowdel::SelectedLevel&>& LevelSelected() override { return selected; }
    plat::Event<const LevelResult&>& LevelCompleted() override { return completed; }
    const std::vector<LevelResult>& LevelResults() const override { return results; }
    const std::optional<Harrowdel::SelectedLevel>& SelectedLevel() const override { return selection; }
    const std::optional<Harrowdel::SelectedLevel>& SelectedLevelPrevious() const override { return previous; }
    plat::Ref<ILevelParameters> LevelParameters() const override { return {}; }
    int LevelEnergyCost() const override { return energyCost; }
    int MetaSceneVisitedCount() const override { return metaVisits; }
    bool IsEnteringLevel() const override { return false; }
    void SetIsEnteringLevel(bool) override {}
    bool HasShownHelpDialog() const override { return helpShown; }
    void SetHasShownHelpDialog(bool) override {}
    bool IsReturningFromEndFlow() const override { return false; }
    void SetIsReturningFromEndFlow(bool) override {}
    void SelectLevel(LevelType, plat::Ref<LevelMeta>, plat::Ref<ILevelParameters>, int, plat::Ref<IEpisode>) override {}
    void SelectNextLevel() override {}
    void RecordResult(bool, bool) override {}
    void GoToNextLevel(Progression*) override {}
};

}  // namespace Harrowdel::testing
