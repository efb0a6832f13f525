// The pre-level dialog's mediator: which dice play the level, the team shown in the six slots, the strength of each
// offered difficulty and the recommended one, the editing of the team (swap by drag, choose from the dice box, a
// die's info by a long press), the warning before a weak start, the payment and the hand-over to the level.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/backend/identity/server_time.h"
#include "framework/engine/audio_player.h"
#include "framework/engine/level_loader.h"
#include "framework/engine/music.h"
#include "game/data/available_dice.h"
#include "game/data/feature_records.h"
#include "game/data/meta_recorder.h"
#include "game/data/meta_settings.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/prompt_dialog.h"
#include "game/dice/dice_info_dialog.h"
#include "game/level/core/dice_builder.h"
#include "game/meta/core/map_types.h"
#include "game/meta/dice/box/dice_box.h"
#include "game/meta/prelevel/prelevel_view.h"
#include "game/player/experience.h"
#include "game/player/local/local_device_data.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

// Whether a team can do better: an owned unique die could replace a critter in an open slot. `available` is the
// number of owned unique dice that may play; the slots say which are open and which show a unique die.
bool HasReplaceableCritter(int available, const std::vector<bool>& slotUnlocked, const std::vector<bool>& slotUnique);

// The index of the difficulty whose recommended power is nearest the team's; the first of equals wins. -1 for none.
int NearestDifficulty(const std::vector<int>& recommended, const std::vector<int>& teamPower);

template <class V>
class PrelevelDialogMediatorBase : public DialogMediator<V>, public IMapModeProvider {
  public:
    plat::Inject<kestrel::engine::IEngineLevelLoader> LevelLoader;
    plat::Inject<IMetaRecorder> MetaRecorder;
    plat::Inject<kestrel::sync::ISyncable<Harrowdel::Player>> Player;
    plat::Inject<IDiceBuilder> DiceBuilder;
    plat::InjectOptional<IDiceBox> DiceBox;
    plat::InjectOptional<IDiceInfoDialog> DiceInfoDialog;
    plat::Inject<IExperience> Experience;
    plat::InjectOptional<kestrel::audio::IAudioPlayer> AudioPlayer;
    plat::InjectOptional<PreEnterLevelSignal> PreEnterLevel;
    plat::InjectOptional<ILocalDeviceData> LocalDeviceData;
    plat::InjectOptional<IPromptDialog> PromptDialog;
    plat::Inject<IAvailableDice> AvailableDice;
    plat::InjectOptional<IDiceFeature> DiceFeature;
    plat::InjectOptional<IHardModeService> HardModeService;
    plat::InjectOptional<ITournamentFeature> TournamentFeature;
    plat::InjectOptional<IMetaSettings> MetaSettings;
    plat::InjectOptional<kestrel::network::IServerTime> ServerTime;
    plat::Inject<IStatCounter> StatCounter;
    plat::InjectOptional<IChallengeModeFeature> ChallengeModeFeature;

    void OnRegister() override;
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;

    ResourceSink PlayType() const { return Options().ResourceSink(); }
    ProgressionMode Mode() const override {
        return Options().UseHardModeVisuals ? ProgressionMode::Hard : ProgressionMode::Normal;
    }

    void DifficultyChanged(const SnapStateEventData& data);
    void CreateDice(bool reshow);
    void PopulateDice(const std::vector<plat::Ref<IDiceView>>& dice, bool reshow, bool lockAll);
    std::vector<Harrowdel::Dice> TutorialToCommonDice(const std::vector<Harrowdel::Dice>& dice) const;
    void InitDifficultySelection(const std::vector<plat::Ref<IDiceView>>& dice, bool reshow);
    void UpdateDifficultySelectorStates();
    void UpdateCrit(const plat::Ref<ILevelStrength>& strength);
    void GetFortunesFavors(std::vector<ElementType>& result) const;

    void InitDiceInput();
    void OpenDiceBox(int slot);
    bool TrySwapDice(int from, int to);
    bool TrySwapDiceFromBox(const std::string& name, int slot);
    void AnimateDiceSwap(PrelevelDiceSlot& a, PrelevelDiceSlot& b, std::function<void()> onComplete);

    bool HasReplacableCritter();
    void OnStartClicked();
    void TryToEnterLevel();
    void LoadLevel();

    const plat::Ref<LevelDifficultySelector>& Selected() const { return selectedDifficulty_; }
    const std::set<int>& SlotsToUnlock() const { return slotsToUnlock_; }

  protected:
    void OnOpen() override;

  private:
    V& Dialog() const { return *this->view; }
    const Harrowdel::PrelevelOptions& Options() const { return this->view->PrelevelOptions(); }
    plat::Ref<PrelevelDiceSlot> SlotAt(int index) const;
    bool IsFavoured(const IFortunesFavor* favour, const std::string& diceType) const;
    void SetStartInteractable(bool interactable);
    void ReturnPortrait(int slot);
    void LiftPortrait(int slot);

    std::vector<plat::Ref<IDiceView>> uniqueDice_;
    std::set<int> slotsToUnlock_;
    plat::Ref<LevelDifficultySelector> selectedDifficulty_;
    bool preventDifficultyChanges_ = false;
    // The favour of this opening: the options' own, else the level's; kept as the dialog's copy of the options
    // may go while a continuation still runs.
    const IFortunesFavor* favour_ = nullptr;
    std::vector<plat::Ref<LevelDifficultySelector>> madeSelectors_;
};

class PrelevelDialogMediator : public PrelevelDialogMediatorBase<PrelevelDialog> {};

}  // namespace Harrowdel
