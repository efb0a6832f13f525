// The records of the in-level tutorials, one class per script; the level binds each to its executor.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "framework/util/coordinate.h"
#include "game/data/board_records.h"
#include "game/data/tile_occupant_settings.h"
#include "game/tutorials/level/in_game_tutorial.h"

namespace Harrowdel {

// Notice tutorials.
class ILevelStartTutorial : public virtual IInGameTutorial {};
// These interfaces add no members: the type itself tells one script from another. Because the base
// is virtual, a pointer to IInGameTutorial cannot be brought back to one of them with static_cast;
// that takes a dynamic_cast.
class IDontDieTutorial : public virtual IInGameTutorial {};
class ILockingReminderTutorial : public virtual IInGameTutorial {};
class ISymbolDistributionTutorial : public virtual IInGameTutorial {};
class ICriticalHitTutorial : public virtual IInGameTutorial {};
class IComboTutorial : public virtual IInGameTutorial {
  public:
    virtual FaceType Face() const = 0;
};

// Each concrete record joins an implementation base with the interface that names its kind. The
// interface is inherited virtually, so a further class reaching it by another virtual path still
// holds one copy.
class LevelStartTutorial : public InGameTutorial, public virtual ILevelStartTutorial {};
class DontDieTutorial : public InGameTutorial, public virtual IDontDieTutorial {};
class LockingReminderTutorial : public InGameTutorial, public virtual ILockingReminderTutorial {};
class SymbolDistributionTutorial : public InGameTutorial, public virtual ISymbolDistributionTutorial {};
class CriticalHitTutorial : public InGameTutorial, public virtual ICriticalHitTutorial {};
class ComboTutorial : public InGameTutorial, public virtual IComboTutorial {
  public:
    // A record that sets no face is about Sword; there is no unset state to test for.
    FaceType face = FaceType::Sword;
    FaceType Face() const override { return face; }
};

// Scripted-roll tutorials.
class IRollTutorial : public virtual IPartialLevelTutorial {};
// From here the markers build on IPartialLevelTutorial instead.
class ILockingTutorial : public virtual IPartialLevelTutorial {};
class IRangedEnemyTutorial : public virtual IPartialLevelTutorial {};
class IRecipeTutorial : public virtual IPartialLevelTutorial {};
class ITargetingTutorial : public virtual IPartialLevelTutorial {};
class ITargetingStunTutorial : public virtual IPartialLevelTutorial {};
class IStunTutorial : public virtual IPartialLevelTutorial {
  public:
    // Returned by reference: StunTutorial hands out its own member, so the text is valid only as
    // long as the record lives and changes with it.
    virtual const std::string& GetOnStunText() const = 0;
    virtual glm::vec2 GetStunTextLocation() const = 0;
};
class ISkillTutorial : public virtual IPartialLevelTutorial {
  public:
    // Its DiceName() is compared with the object names of the level's dice views, so the two must
    // match exactly for the lesson to activate.
    virtual const DiceHandle& GetDiceHandle() const = 0;
    virtual bool ForceCharge() const = 0;
    // Shown when the die leaves Examined with its charge gone.
    virtual const std::vector<std::string>& AfterSkillTexts() const = 0;
    virtual glm::vec2 AfterSkillLocation() const = 0;
    // The later reminder waits until this cell holds a readable occupant.
    virtual kestrel::geom::Coordinate SecondSkillOccupantCoordinate() const = 0;
};
class IOccupantInfoTutorial : public virtual IPartialLevelTutorial {
  public:
    // Compared by Identity() with the settings of the visible occupants; with no match the lesson
    // does not activate.
    virtual const TileOccupantSettingsHandle& OccupantHandle() const = 0;
    // These replace the first text when the info dialog opens, and go when it closes.
    virtual const std::vector<std::string>& InfoTutorialTexts() const = 0;
    virtual glm::vec2 InfoTutorialLocation() const = 0;
};

class RollTutorial : public PartialLevelTutorial, public virtual IRollTutorial {};
class LockingTutorial : public PartialLevelTutorial, public virtual ILockingTutorial {};
class RangedEnemyTutorial : public PartialLevelTutorial, public virtual IRangedEnemyTutorial {};
class RecipeTutorial : public PartialLevelTutorial, public virtual IRecipeTutorial {};
class TargetingTutorial : public PartialLevelTutorial, public virtual ITargetingTutorial {};
// Bound to no executor in this edition; the tutorial phase passes such records over.
class TargetingStunTutorial : public PartialLevelTutorial, public virtual ITargetingStunTutorial {};
class StunTutorial : public PartialLevelTutorial, public virtual IStunTutorial {
  public:
    std::string onStunText;
    // The zeros are written out because a default-constructed glm::vec2 may be left uninitialised,
    // depending on how GLM is configured.
    glm::vec2 stunTextLocation{0.0f, 0.0f};
    const std::string& GetOnStunText() const override { return onStunText; }
    glm::vec2 GetStunTextLocation() const override { return stunTextLocation; }
};
class SkillTutorial : public PartialLevelTutorial, public virtual ISkillTutorial {
  public:
    DiceHandle diceHandle;
    // When false, an uncharged die is left alone and the explanation waits for a phase start that
    // finds it charged.
    bool forceCharge = false;
    glm::vec2 afterSkillLocation{0.0f, 0.0f};
    std::vector<std::string> afterSkillTexts;
    // Leaving this unset does not turn the reminder off: SecondSkill() then tests the cell at ZERO
    // like any other.
    kestrel::geom::Coordinate secondSkillOccupantCoordinate = kestrel::geom::Coordinate::ZERO;

    const DiceHandle& GetDiceHandle() const override { return diceHandle; }
    bool ForceCharge() const override { return forceCharge; }
    const std::vector<std::string>& AfterSkillTexts() const override { return afterSkillTexts; }
    glm::vec2 AfterSkillLocation() const override { return afterSkillLocation; }
    kestrel::geom::Coordinate SecondSkillOccupantCoordinate() const override { return secondSkillOccupantCoordinate; }
};
class OccupantInfoTutorial : public PartialLevelTutorial, public virtual IOccupantInfoTutorial {
  public:
    TileOccupantSettingsHandle occupantHandle;
    std::vector<std::string> infoTutorialTexts;
    glm::vec2 infoTutorialLocation{0.0f, 0.0f};

    const TileOccupantSettingsHandle& OccupantHandle() const override { return occupantHandle; }
    const std::vector<std::string>& InfoTutorialTexts() const override { return infoTutorialTexts; }
    glm::vec2 InfoTutorialLocation() const override { return infoTutorialLocation; }
};

}  // namespace Harrowdel
