/*
 * Keeps the current level selection, the outcome waiting to be recorded and a short history of
 * results, and moves the player's progress on after a level. SelectLevel is the one place that
 * changes the selection: the start-up signal, SelectNextLevel and GoToNextLevel go through it. A
 * round runs SelectLevel, RecordResult and GoToNextLevel in that order, with pendingResult_
 * carrying the outcome from one to the next.
 */
#include "game/app/meta_recorder.h"

#include <stdexcept>

#include "game/data/progression.h"

namespace Harrowdel {

MetaRecorder::MetaRecorder(plat::Ref<kestrel::io::IRootResourceManager> resourceManager,
                           plat::Ref<IEpisodeList> episodeList, plat::Ref<ILevelParameters> defaultParameters,
                           plat::Ref<PlayerLevelInitializedSignal> levelSignal,
                           plat::Ref<kestrel::engine::IEngineLevelLoader> levelLoader,
                           plat::Ref<plat::Promise<plat::Ref<ITutorialsFeature>>> tutorials)
    : resourceManager_(std::move(resourceManager)),
      episodeList_(std::move(episodeList)),
      defaultParameters_(std::move(defaultParameters)),
      levelParameters_(defaultParameters_) {
    // A selection trims the history to 15 and RecordResult then adds one, so 16 places spare a
    // reallocation in the usual round.
    levelResults_.reserve(MAX_RESULTS + 1);
    if (tutorials)
        tutorials->Then(this, [this](const plat::Ref<ITutorialsFeature>& feature) { tutorialsFeature_ = feature; });
    if (levelSignal) levelSignal->AddListener(this, &MetaRecorder::OnPlayerLevelInitialized);
    if (levelLoader) levelLoader->SceneLoaded().AddListener(this, &MetaRecorder::OnSceneLoaded);
}

void MetaRecorder::SelectLevel(LevelType type, plat::Ref<LevelMeta> level, plat::Ref<ILevelParameters> parameters,
                               int energyCost, plat::Ref<IEpisode> episode) {
    isReturningFromEndFlow_ = false;
    while (levelResults_.size() > static_cast<std::size_t>(MAX_RESULTS)) levelResults_.erase(levelResults_.begin());
    if (!level) throw std::invalid_argument("level");
    if (!parameters) parameters = defaultParameters_;
    if (!episode && episodeList_) episode = episodeList_->EpisodeOf(level);
    // The default parameters are shared: a tutorial's dice stay in them for later selections without parameters.
    if (type == LevelType::Tutorial) parameters->SetDice(level->DiceModels());
    // Selecting the same level again does not unload it; just a change of level unloads the old
    // one.
    if (selectedLevel_ && selectedLevel_->levelMeta && selectedLevel_->levelMeta != level) {
        selectedLevel_->levelMeta->Unload();
        if (resourceManager_) resourceManager_->UnloadUnused();
    }
    level->SetCurrent(1);
    previous_ = selectedLevel_;
    selectedLevel_ = Harrowdel::SelectedLevel{episode, level, type};
    levelParameters_ = parameters;
    // A negative cost asks for the episode's own: -1 with an episode costing 5 gives 5, while 0
    // stays 0.
    levelEnergyCost_ = energyCost < 0 && episode ? episode->EnergyCost() : energyCost;
    hasShownHelpDialog_ = false;
    pendingResult_ = LevelResult{type, episode, level, false, false};
    // Sent last, so listeners that read the recorder back find the new selection, cost and cleared
    // result.
    levelSelected_.Dispatch(*selectedLevel_);
}

void MetaRecorder::SelectNextLevel() {
    if (!selectedLevel_) throw std::logic_error("no level is selected");
    SelectLevel(selectedLevel_->type, selectedLevel_->levelMeta->NextLevel(), nullptr, -1, nullptr);
}

void MetaRecorder::RecordResult(bool win, bool firstTime) {
    // The first-time flag counts just with a win: win false and firstTime true store false.
    LevelResult result{pendingResult_.type, pendingResult_.episode, pendingResult_.levelMeta, win, win && firstTime};
    levelResults_.push_back(result);
    pendingResult_ = result;
}

void MetaRecorder::GoToNextLevel(Progression* progression) {
    if (!progression) throw std::invalid_argument("progression");
    // Read before the progress rises below, so the slice still sees the progress from before this
    // level counted.
    LevelRef next = episodeList_->GetSlice(*progression).Next(*progression);
    for (auto& result : levelResults_)
        if (result.levelMeta) result.levelMeta->Unload();
    // SelectLevel overwrites pendingResult_ with the next level, so the finished one is copied
    // first.
    LevelResult copy = pendingResult_;
    // After the last level of a mode there is nothing to select: the won level stays selected.
    if (next) SelectLevel(copy.type, next, nullptr, -1, nullptr);
    if (copy.type == LevelType::Tutorial || copy.type == LevelType::Sagamap) {
        ProgressionMode mode = progression->GetMode();
        int total = progression->GetTotalProgress(mode);
        plat::Ref<LevelMeta> root = copy.levelMeta ? copy.levelMeta->RootLevel() : nullptr;
        // Replays add no progress: with a total of 11, level 12 passes this test (11 < 12) and
        // level 5 does not.
        if (root && total < root->SagaMapNumber()) {
            progression->IncreaseProgress(mode);
            if (mode == ProgressionMode::Tutorial && tutorialsFeature_ &&
                root->SagaMapNumber() >= tutorialsFeature_->FtueLevelCount()) {
                // The last tutorial level opens the normal map, and the player goes on there.
                progression->FirstTimeFlowCompleted = true;
                progression->SetMode(ProgressionMode::Normal, false);
            }
        }
    }
    // Goes out after the progress and mode have changed. SelectedLevel may already be the next
    // level, so listeners take the finished one from the argument.
    levelCompleted_.Dispatch(copy);
}

void MetaRecorder::OnPlayerLevelInitialized(plat::Ref<IEpisode> episode, plat::Ref<LevelMeta> level) {
    LevelType type = episode && episode->TutorialEpisode() ? LevelType::Tutorial : LevelType::Sagamap;
    SelectLevel(type, std::move(level), nullptr, -1, std::move(episode));
}

void MetaRecorder::OnSceneLoaded(const std::string& scene) {
    if (scene == "Meta") ++metaSceneVisitedCount_;
}

}  // namespace Harrowdel
