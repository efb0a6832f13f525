// The Wyrdlot's two reading screens: the odds of the prepared roll (by stars, by shard pack and per die), and the
// haul of a roll whose presentation was cut short, shown again at the next start.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/engine/component.h"
#include "framework/engine/toucher.h"
#include "game/data/available_dice.h"
#include "game/data/feature_records.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/level/core/level_end_dialogs.h"
#include "game/localization/lang.h"
#include "game/meta/gacha/gacha_dialogs.h"
#include "game/meta/gacha/gacha_odds.h"
#include "game/player/experience.h"
#include "platform/inject/inject.h"

namespace plat {
class Image;
class Text;
class RectTransform;
}  // namespace plat

namespace Harrowdel {

// The chances of one, two and three stars.
class DiceStarOdds : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<plat::Text> oneStar;
    plat::Ref<plat::Text> twoStar;
    plat::Ref<plat::Text> threeStar;
    plat::Ref<plat::GameObject> oneStarContainer;
    plat::Ref<plat::GameObject> twoStarContainer;
    plat::Ref<plat::GameObject> threeStarContainer;

    // True when any chance is above 0.
    bool Populate(const std::map<int, int>& weights, float totalWeight);
};

class SingleShardOdds : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<plat::Text> shardAmount;
    plat::Ref<plat::Image> icon;
    plat::Ref<plat::Text> odds;
    int Amount = 0;
};

// The chances of each pack size, smallest first.
class ShardOdds : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<SingleShardOdds> oddsProto;
    plat::Ref<plat::RectTransform> oddsContainer;
    std::vector<plat::Ref<SingleShardOdds>> sortedOdds;

    bool Populate(const std::map<int, int>& weights, float totalWeight);
};

// One die's row: its look and name, and either its star chances or its shard chances.
class DiceOdds : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<plat::Image> thumbnail;
    plat::Ref<plat::Image> element;
    plat::Ref<plat::Text> diceName;
    plat::Ref<plat::RectTransform> oddsContainer;
    std::map<int, int> weights;
    int MinEvo = 0;
    ElementType Element = ElementType::NoElement;

    bool PopulateDice(const std::string& name, ElementType elementType, const std::string& thumbnailSprite,
                      const std::string& elementSprite, const DiceStarOdds& starTemplate, const GachaItems& items,
                      float totalWeight);
    bool PopulateShards(const std::string& name, ElementType elementType, const std::string& thumbnailSprite,
                        const std::string& elementSprite, const ShardOdds& shardTemplate, const GachaItems& items,
                        float totalWeight);

  private:
    void Prepare(const std::string& name, ElementType elementType, const std::string& thumbnailSprite,
                 const std::string& elementSprite);
    template <class T>
    T* CreateWeightInfo(const T& prototype);
};

class HuntInfoDialog : public DirectOpenDialog<std::shared_ptr<GachaRollInfo>>, public IHuntInfoDialog {
  public:
    plat::Ref<plat::RectTransform> containers;
    plat::Ref<plat::GameObject> scriptedContainer;
    plat::Ref<plat::GameObject> diceContainer;
    plat::Ref<plat::GameObject> shardsContainer;
    plat::Ref<DiceStarOdds> diceStarOdds;
    plat::Ref<ShardOdds> shardOdds;
    plat::Ref<DiceOdds> diceOddsProto;
    plat::InjectOptional<ILang> Lang;

    const std::shared_ptr<GachaRollInfo>& Roll() const { return roll_; }
    const std::vector<plat::Ref<DiceOdds>>& Rows() const { return diceOdds_; }
    void Populate(const IAvailableDice& catalogue, IElements* elements, const GachaOdds& odds,
                  const std::function<std::string(const std::string&)>& thumbnailOf);

  protected:
    void DoDirectOpen(std::shared_ptr<GachaRollInfo> roll) override;

  private:
    std::shared_ptr<GachaRollInfo> roll_;
    std::vector<plat::Ref<DiceOdds>> diceOdds_;
};

class HuntInfoDialogMediator : public DialogMediator<HuntInfoDialog> {
  public:
    plat::Inject<IAvailableDice> AvailableDice;
    plat::InjectOptional<IDiceFeature> DiceFeature;

    void OnRegister() override;
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;
};

class HuntInfoDialogProxy : public DialogProxyOf<HuntInfoDialog, std::shared_ptr<GachaRollInfo>>,
                            public IHuntInfoDialog {};

// The haul of an interrupted roll: the die with its stars or the shards, and the bonus gold and experience.
class WyrdlotResultsDialog : public DirectOpenDialog<Player::GachaOutput>, public IWyrdlotResultsDialog {
  public:
    plat::Ref<plat::Image> diceIcon;
    // The prize's name, so that a badge that looks like its element's others is still told apart.
    plat::Ref<plat::Text> diceNameLabel;
    plat::Ref<plat::GameObject> evoRoot;
    std::vector<plat::Ref<plat::GameObject>> evoStars;
    plat::Ref<plat::GameObject> shardsRoot;
    plat::Ref<plat::Text> shardsLabel;
    plat::Ref<plat::Text> expLabel;
    plat::Ref<plat::Text> goldLabel;
    plat::Ref<plat::Button> claimButton;

    const Player::GachaOutput& Args() const { return args_; }
    plat::Ref<plat::Button> ClaimButton() { return claimButton; }

  protected:
    void DoDirectOpen(Player::GachaOutput output) override { args_ = std::move(output); }

  private:
    Player::GachaOutput args_;
};

class WyrdlotResultsDialogMediator : public DialogMediator<WyrdlotResultsDialog> {
  public:
    plat::Inject<IExperience> Experience;
    plat::Inject<IAvailableDice> AvailableDice;
    plat::InjectOptional<ILevelUpDialog> LevelUpDialog;
    plat::InjectOptional<kestrel::io::IRootResourceManager> Resources;
    plat::InjectOptional<ILang> Lang;

    void OnRegister() override;
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;
    void Claim();

  protected:
    void OnBackButtonPressed() override { Claim(); }

  private:
    bool claimed_ = false;
};

class WyrdlotResultsDialogProxy : public DialogProxyOf<WyrdlotResultsDialog, Player::GachaOutput>,
                                  public IWyrdlotResultsDialog {};

}  // namespace Harrowdel
