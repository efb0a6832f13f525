// The one meta recorder of a run: made at root start-up, it follows the player loader's announcement of the next
// level, counts visits of the "Meta" scene and walks the progression as levels are won.
#pragma once

#include "framework/engine/level_loader.h"
#include "framework/io/resource_manager.h"
#include "game/data/episode_list.h"
#include "game/data/feature_records.h"
#include "game/data/level_parameters.h"
#include "game/data/meta_recorder.h"
#include "game/player/sync/player_loader.h"

namespace Harrowdel {

// The getters for the results and selections return references to the live members, so a caller
// who needs a value past the next selection has to copy it.
class MetaRecorder : public plat::Object, public IMetaRecorder {
  public:
    // Enforced at the next selection and not when a result is recorded, so the list can hold 16 or
    // more in between.
    static constexpr int MAX_RESULTS = 15;

    MetaRecorder(plat::Ref<kestrel::io::IRootResourceManager> resourceManager, plat::Ref<IEpisodeList> episodeList,
                 plat::Ref<ILevelParameters> defaultParameters, plat::Ref<PlayerLevelInitializedSignal> levelSignal,
                 plat::Ref<kestrel::engine::IEngineLevelLoader> levelLoader,
                 plat::Ref<plat::Promise<plat::Ref<ITutorialsFeature>>> tutorials);

    plat::Event<const Harrowdel::SelectedLevel&>& LevelSelected() override { return levelSelected_; }
    plat::Event<const LevelResult&>& LevelCompleted() override { return levelCompleted_; }
    const std::vector<LevelResult>& LevelResults() const override { return levelResults_; }
    // The type is written with its namespace because inside this class the plain name
    // SelectedLevel means this method.
    const std::optional<Harrowdel::SelectedLevel>& SelectedLevel() const override { return selectedLevel_; }
    const std::optional<Harrowdel::SelectedLevel>& SelectedLevelPrevious() const override { return previous_; }
    plat::Ref<ILevelParameters> LevelParameters() const override { return levelParameters_; }
    int LevelEnergyCost() const override { return levelEnergyCost_; }
    int MetaSceneVisitedCount() const override { return metaSceneVisitedCount_; }
    bool IsEnteringLevel() const override { return isEnteringLevel_; }
    void SetIsEnteringLevel(bool value) override { isEnteringLevel_ = value; }
    bool HasShownHelpDialog() const override { return hasShownHelpDialog_; }
    void SetHasShownHelpDialog(bool value) override { hasShownHelpDialog_ = value; }
    bool IsReturningFromEndFlow() const override { return isReturningFromEndFlow_; }
    void SetIsReturningFromEndFlow(bool value) override { isReturningFromEndFlow_ = value; }
    // Throws invalid_argument on a null level; null parameters, a null episode and a negative cost
    // ask for the defaults.
    void SelectLevel(LevelType type, plat::Ref<LevelMeta> level, plat::Ref<ILevelParameters> parameters, int energyCost,
                     plat::Ref<IEpisode> episode) override;
    void SelectNextLevel() override;
    void RecordResult(bool win, bool firstTime) override;
    // Works on the pending result, so RecordResult comes first; the win flag is not looked at
    // here. A null progression throws invalid_argument.
    void GoToNextLevel(Progression* progression) override;

  private:
    void OnPlayerLevelInitialized(plat::Ref<IEpisode> episode, plat::Ref<LevelMeta> level);
    void OnSceneLoaded(const std::string& scene);

    plat::Ref<kestrel::io::IRootResourceManager> resourceManager_;
    plat::Ref<IEpisodeList> episodeList_;
    // Declared before levelParameters_, which the constructor initialises from it. Members are
    // initialised in declaration order, so swapping the two would copy a reference that is not yet
    // set.
    plat::Ref<ILevelParameters> defaultParameters_;
    plat::Ref<ITutorialsFeature> tutorialsFeature_;
    // Set to not won by each selection and then completed by RecordResult, which keeps its type,
    // episode and level.
    LevelResult pendingResult_;
    std::vector<LevelResult> levelResults_;
    plat::Event<const Harrowdel::SelectedLevel&> levelSelected_;
    plat::Event<const LevelResult&> levelCompleted_;
    std::optional<Harrowdel::SelectedLevel> selectedLevel_;
    std::optional<Harrowdel::SelectedLevel> previous_;
    plat::Ref<ILevelParameters> levelParameters_;
    int levelEnergyCost_ = 0;
    int metaSceneVisitedCount_ = 0;
    // Kept for callers: nothing here but its setter changes it, and a new selection leaves it as
    // it is.
    bool isEnteringLevel_ = false;
    bool hasShownHelpDialog_ = false;
    bool isReturningFromEndFlow_ = false;
};

}  // namespace Harrowdel
