// The meta tutorials' records: designer data on the tutorial record base, one class per script, each bound in the
// meta scene to the executor of its name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "game/data/board_records.h"
#include "game/quests/quest_records.h"
#include "game/tutorials/tutorial.h"

namespace Harrowdel {

class IMetaTutorial : public virtual ITutorial {
  public:
    // Started in the second pass; the script waits for its own moment and asks for the screen then.
    virtual bool ForceShow() const = 0;
    // Seconds before the hand shows.
    virtual float HandDelay() const = 0;
    virtual bool IsSideMissionTutorial() const = 0;
};

class MetaTutorial : public Tutorial, public virtual IMetaTutorial {
  public:
    bool forceShow = false;
    float handDelay = 0.0f;

    bool ForceShow() const override { return forceShow; }
    float HandDelay() const override { return handDelay; }
    bool IsSideMissionTutorial() const override { return false; }
};

// The first free roll of the Wyrdlot, the new die into the team and the next level's start.
class IWyrdlotTutorial : public virtual IMetaTutorial {
  public:
    virtual const std::string& PressGacha() const = 0;
    virtual const std::string& PlayLevel() const = 0;
    virtual const std::string& PressDice() const = 0;
    virtual glm::vec2 SelectDiceInfoPos() const = 0;
    virtual glm::vec2 PlayLevelInfoPos() const = 0;
    virtual float GachaExitHandRotation() const = 0;
    // Where the hand's fingertip rests on the Wyrdlot's menu entry, from its centre: high enough on the plate that
    // the hand below it leaves the entry's name readable.
    virtual glm::vec2 GachaHandOffset() const = 0;
};

class WyrdlotTutorial : public MetaTutorial, public virtual IWyrdlotTutorial {
  public:
    glm::vec2 playLevelInfoPos{0.0f, 0.0f};
    glm::vec2 selectDiceInfoPos{0.0f, 0.0f};
    float gachaExitHandRotation = 0.0f;
    glm::vec2 gachaHandOffset{0.0f, 0.0f};
    std::string pressGacha;
    std::string playLevel;
    std::string pressDice;

    const std::string& PressGacha() const override { return pressGacha; }
    const std::string& PlayLevel() const override { return playLevel; }
    const std::string& PressDice() const override { return pressDice; }
    glm::vec2 SelectDiceInfoPos() const override { return selectDiceInfoPos; }
    glm::vec2 PlayLevelInfoPos() const override { return playLevelInfoPos; }
    float GachaExitHandRotation() const override { return gachaExitHandRotation; }
    glm::vec2 GachaHandOffset() const override { return gachaHandOffset; }
};

// A die's first level-up, from the dice button to the level-up button.
class ILevelUpTutorial : public virtual IMetaTutorial {
  public:
    virtual float HandRotation() const = 0;
    virtual const DiceHandle& RequiredDice() const = 0;
};

class LevelUpTutorial : public MetaTutorial, public virtual ILevelUpTutorial {
  public:
    float handRotation = 0.0f;
    DiceHandle requiredDice;

    float HandRotation() const override { return handRotation; }
    const DiceHandle& RequiredDice() const override { return requiredDice; }
};

class IDiceSelectedTutorial : public virtual IMetaTutorial {
  public:
    virtual int SlotIndex() const = 0;
};

class DiceSelectedTutorial : public MetaTutorial, public virtual IDiceSelectedTutorial {
  public:
    int slotIndex = 0;
    int SlotIndex() const override { return slotIndex; }
};

class IFortunesFavorTutorial : public virtual IMetaTutorial {
  public:
    virtual glm::vec2 FortunesFavorMessageLocation() const = 0;
    virtual const std::string& FortunesFavorMessage() const = 0;
};

class FortunesFavorTutorial : public MetaTutorial, public virtual IFortunesFavorTutorial {
  public:
    std::string fortunesFavorMessage;
    glm::vec2 fortunesFavorMessageLocation{0.0f, 0.0f};

    glm::vec2 FortunesFavorMessageLocation() const override { return fortunesFavorMessageLocation; }
    const std::string& FortunesFavorMessage() const override { return fortunesFavorMessage; }
};

class ITwoDiceSlotsTutorial : public virtual IMetaTutorial {
  public:
    virtual const std::vector<std::int32_t>& SlotIndices() const = 0;
};

class TwoDiceSlotsTutorial : public MetaTutorial, public virtual ITwoDiceSlotsTutorial {
  public:
    std::vector<std::int32_t> slotIndices;
    const std::vector<std::int32_t>& SlotIndices() const override { return slotIndices; }
};

class ITeamPowerTutorial : public virtual IMetaTutorial {
  public:
    virtual bool MinNotMax() const = 0;
    virtual float RelativePower() const = 0;
};

class TeamPowerTutorial : public MetaTutorial, public virtual ITeamPowerTutorial {
  public:
    bool minNotMax = false;
    float relativePower = 1.0f;
    bool MinNotMax() const override { return minNotMax; }
    float RelativePower() const override { return relativePower; }
};

// The records that add nothing to the meta tutorial: each names its script. The argument is a class name, which
// cannot stand in parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define HARROWDEL_PLAIN_META_TUTORIAL(Name)          \
    class I##Name : public virtual IMetaTutorial {}; \
    class Name : public MetaTutorial, public virtual I##Name {};
// NOLINTEND(bugprone-macro-parentheses)

HARROWDEL_PLAIN_META_TUTORIAL(PlayLevelTutorial)
HARROWDEL_PLAIN_META_TUTORIAL(NormalUnlockedTutorial)
HARROWDEL_PLAIN_META_TUTORIAL(NightmareUnlockedTutorial)
HARROWDEL_PLAIN_META_TUTORIAL(FortuneTellerTutorial)
HARROWDEL_PLAIN_META_TUTORIAL(WyrdlotRemindTutorial)
HARROWDEL_PLAIN_META_TUTORIAL(FFNotMatchingTutorial)
HARROWDEL_PLAIN_META_TUTORIAL(LoweredTeamPowerTutorial)
HARROWDEL_PLAIN_META_TUTORIAL(NightmarePrelevelTutorial)
HARROWDEL_PLAIN_META_TUTORIAL(RemovedBestDiceTutorial)
HARROWDEL_PLAIN_META_TUTORIAL(ShardTutorial)
HARROWDEL_PLAIN_META_TUTORIAL(QuestTutorial)
HARROWDEL_PLAIN_META_TUTORIAL(SisterDieTutorial)
HARROWDEL_PLAIN_META_TUTORIAL(PatrolTutorial)
HARROWDEL_PLAIN_META_TUTORIAL(CalendarTutorial)
HARROWDEL_PLAIN_META_TUTORIAL(DailyLevelTutorial)
HARROWDEL_PLAIN_META_TUTORIAL(SideMissionsButtonTutorial)
HARROWDEL_PLAIN_META_TUTORIAL(GuildWidgetTutorial)
HARROWDEL_PLAIN_META_TUTORIAL(TournamentTutorial)

#undef HARROWDEL_PLAIN_META_TUTORIAL

// The dice an adventure's level keeps out of the team, explained as its pre-level dialog opens. Also run when the
// hub opens again after an adventure's level.
class IRemovedDiceTutorial : public virtual IMetaTutorial {};

class RemovedDiceTutorial : public MetaTutorial, public virtual IRemovedDiceTutorial {
  public:
    bool IsSideMissionTutorial() const override { return true; }
};

// The dice back in the team once the adventure of the element has been won this far.
class IReturnedDiceTutorial : public virtual IMetaTutorial {
  public:
    virtual ElementType SideMissionType() const = 0;
    virtual std::int32_t SideMissionLevel() const = 0;
};

class ReturnedDiceTutorial : public MetaTutorial, public virtual IReturnedDiceTutorial {
  public:
    ElementType sideMissionType = ElementType::Fire;
    std::int32_t sideMissionLevel = 0;

    bool IsSideMissionTutorial() const override { return true; }
    ElementType SideMissionType() const override { return sideMissionType; }
    std::int32_t SideMissionLevel() const override { return sideMissionLevel; }
};

// The sister die's shards, explained once the quest that opens the Sisters' quests is claimed.
class ISisterDieShardTutorial : public virtual IMetaTutorial {
  public:
    virtual std::string QuestId() const = 0;
};

class SisterDieShardTutorial : public MetaTutorial, public virtual ISisterDieShardTutorial {
  public:
    UniqueQuestContainer quest;
    std::string QuestId() const override { return quest.QuestId(); }
};

// The guild dialog's titan tab the first time the dialog opens, then a word on the titan battle.
class ITitanBattleMetaTutorial : public virtual IMetaTutorial {
  public:
    virtual const std::string& TitanBattleMessage() const = 0;
    virtual glm::vec2 TitanBattleMessageLocation() const = 0;
};

class TitanBattleMetaTutorial : public MetaTutorial, public virtual ITitanBattleMetaTutorial {
  public:
    std::string titanBattleMessage;
    glm::vec2 titanBattleMessageLocation{0.0f, 0.0f};

    const std::string& TitanBattleMessage() const override { return titanBattleMessage; }
    glm::vec2 TitanBattleMessageLocation() const override { return titanBattleMessageLocation; }
};

}  // namespace Harrowdel
