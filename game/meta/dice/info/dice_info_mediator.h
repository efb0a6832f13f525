// The dice info dialog's mediator: it places the borrowed die in the dialog and gives it back on closing, fills the
// card's two sides, turns the card, and runs the level-up, evolution and summoning of the die with their
// presentations.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "framework/engine/audio_player.h"
#include "framework/io/resource_manager.h"
#include "game/data/board_records.h"
#include "game/data/feature_records.h"
#include "game/data/shop_catalogue.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dice/face_settings.h"
#include "game/meta/dice/info/dice_info_view.h"
#include "game/player/player.h"
#include "game/player/sync/resource_container.h"
#include "game/player/sync/syncable.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

class DiceInfoDialogMediator : public DialogMediator<DiceInfoDialog> {
  public:
    plat::InjectOptional<kestrel::io::IResourceManager> ResourceManager;
    plat::InjectOptional<kestrel::sync::ISyncable<Player>> SyncablePlayer;
    plat::InjectOptional<IStatCounter> StatCounter;
    plat::InjectOptional<IHardCurrencyPriceSettings> HardCurrencyPrices;
    plat::InjectOptional<ResourcesChangedSignal> ResourcesChanged;
    // The scene's resource bars, held still while a level-up or an evolution plays.
    plat::InjectOptional<IResourceContainer> ResourceBars;
    plat::InjectOptional<IFaceSettings> FaceSettings;
    plat::InjectOptional<IDiceFeature> DiceFeature;
    plat::InjectOptional<kestrel::audio::IAudioPlayer> AudioPlayer;
    plat::InjectOptional<IDiceInfoDependencies> DiceInfoDep;
    plat::InjectOptional<IGachaSettingsFeature> GachaSettings;

    void OnRegister() override;
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;

    // What the rules read.
    std::shared_ptr<Player> PlayerData() const;
    plat::Ref<IDiceView> Dice() const;
    DiceInfoMode Mode() const;
    std::shared_ptr<Harrowdel::Dice> DiceModel() const;
    bool DiceIsOwned() const;

    // The action buttons and the shard meter.
    void InitLevelUpButton();
    void InitEvolveButton();
    void UpdateShardsMeter();
    void OnEvolveClicked();
    void LevelUpWithCoins();
    void LevelUpWithShards();
    void Evolve();
    void Craft();
    void DoLevelUp();
    void DoCraft(std::shared_ptr<Harrowdel::Dice> record);
    plat::Ref<plat::Promise<>> DoLevelUpProcedure(Effect* effect, bool evolve);
    plat::Ref<plat::Promise<>> DoEvolveProcedure(int evolution, Effect* effect);

    // The card.
    void InitValues();
    void SetupFaces();
    void UpdateColors();
    void UpdateSkillDescription(bool animate);
    void UpdateBacksideValues();
    void UpdateEvolutionInfo();
    void SetEvolutionInfo(int evolution);
    void SetMaxEvolution();
    void Flip(plat::RectTransform* first, plat::RectTransform* second);
    void ResetFlipping();
    // The card's own buttons and its canvas take input again, or stop taking it while it turns.
    void SetFlipTimeButtonInteractable(bool interactable);
    // Face types in their order on the card: negative when a comes first.
    static int CompareFaceTypes(const IFaceView& a, const IFaceView& b);
    bool IsBacksideUp() const { return isBacksideUp; }

    bool LevelUpAnimationScheduled() const { return levelUpAnimationScheduled; }
    bool CraftScheduled() const { return craftScheduled != nullptr; }

  protected:
    // While a new evolution's badge is shown the presentation refuses the back key, which would otherwise do nothing
    // until the badge was tapped: the key closes the badge as its own button does, which ends the presentation.
    void Update() override;
    void OnOpen() override;
    void OnBackButtonPressed() override;
    void OnBackButtonPressedTutorial() override;
    void DoClose() override;

  private:
    void InitPreOpen();
    void MoveDice(bool animated);
    plat::Ref<plat::Promise<>> MoveDiceToCorrectPosition();
    void SetDiceParent();
    void StartDicePositionRotation();
    void EnableAutoMoveRotate(bool enable);
    void SetChargedParticles(bool on);
    // Asks the missing-resources dialog to cover the shortfall in diamonds; onComplete hears the total to pay and
    // whether the player chose the diamonds.
    void DoMissingResources(GameResources totalCost, GameResources missing,
                            void (DiceInfoDialogMediator::*onComplete)(GameResources, bool));
    void UpgradeWithDiamonds(GameResources totalCost, bool useDiamonds);
    void CraftWithDiamonds(GameResources totalCost, bool usedDiamonds);
    float GoldPerDiamond() const;
    void InitSelectButton();
    void SelectDice();
    plat::Ref<plat::Promise<>> ReturnDiceOnClosing();
    void SetCanvasInteractable(bool interactable);
    void SetResourceBarInteractable(bool interactable);
    void Save(bool always);
    int Power(int level, int evolution);
    float AttackMultiplier(int evolution) const;
    std::string Text(const std::string& key);

    int diamondsAvailableToPurchase = 0;
    bool levelUpAnimationScheduled = false;
    std::shared_ptr<Harrowdel::Dice> craftScheduled;
    bool craftAllowed = true;
    bool returnFromMissingResourcesDialog = false;
    bool allowParticles = false;
    bool isBacksideUp = false;
    bool flipping = false;
    bool firstShowDone = false;
    glm::vec3 originalScale{1.0f};
    glm::vec3 originalRotation{0.0f};
    kestrel::audio::SoundHandle backgroundLoop;
};

}  // namespace Harrowdel
