// The controller of every quest type: when it opens, its texts for a step, its progress for the computed kinds,
// the sub-quest offered today for the kinds that have them, and the visit quests' buttons.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "framework/backend/identity/social_media.h"
#include "game/data/board_records.h"
#include "game/data/episode_list.h"
#include "game/quests/service/quest_controller_bases.h"
#include "game/social/social_service.h"
#include "game/timed/events/special_event_service.h"
#include "game/timed/side_missions/side_missions_service.h"

namespace Harrowdel {

// ---- Daily kinds.

class PatrolQuestController : public DailyQuestController<PatrolQuest> {
  public:
    // The step and size are ignored, so the texts stay the same whatever the step.
    std::string GetTitle(int, int) override { return lang->Get("PatrolQuestTitle"); }
    std::string GetDescription(int, int) override { return lang->Get("PatrolQuest"); }

  protected:
    // Protected, so callers go through IsOpen, which tests the shard set and the required progress
    // before it asks this rule.
    bool Open() override;
};

// Like the other daily kinds, it declares no CalculateProgress and adds just texts and an opening
// rule to its base.
class FortuneTellerQuestController : public DailyQuestController<FortuneTellerQuest> {
  public:
    std::string GetTitle(int, int) override { return lang->Get("GetFortuneTellerRewardQuestTitle"); }
    std::string GetDescription(int, int) override { return lang->Get("GetFortuneTellerRewardQuest"); }

  protected:
    bool Open() override;
};

// The text keys speak of the daily event while the gate reads the daily level's setting, so look
// under both names when changing this quest.
class DailyLevelQuestController : public DailyQuestController<DailyLevelQuest> {
  public:
    std::string GetTitle(int, int) override { return lang->Get("PlayDailyEventQuestTitle"); }
    std::string GetDescription(int, int) override { return lang->Get("PlayDailyEventQuest"); }

  protected:
    bool Open() override;
};

// Covers playing in a tournament. WinTournamentQuestController opens at the same setting, so
// moving that level moves both quests.
class TournamentQuestController : public DailyQuestController<TournamentQuest> {
  public:
    std::string GetTitle(int, int) override { return lang->Get("PlayDailyTournamentQuestTitle"); }
    std::string GetDescription(int, int) override { return lang->Get("PlayDailyTournamentQuest"); }

  protected:
    bool Open() override;
};

// Opens with the guild level from the settings, so a change made there for guilds shifts this
// quest as well.
class DailyTitanQuestController : public DailyQuestController<DailyTitanQuest> {
  public:
    std::string GetTitle(int, int) override { return lang->Get("DailyTitanQuestTitle"); }
    std::string GetDescription(int, int) override { return lang->Get("DailyTitanQuest"); }

  protected:
    bool Open() override;
};

// Texts come from keys in the record, so one controller class can serve differently worded quests.
class PlayEventLevelQuestController : public DailyQuestController<PlayEventLevelQuest> {
  public:
    std::string GetTitle(int, int) override { return lang->Get(Data()->titleKey); }
    std::string GetDescription(int, int) override { return lang->Get(Data()->descriptionKey); }

  protected:
    // Adds no rule of its own, so the shard set and required progress checked in IsOpen are what
    // can hold the quest back.
    bool Open() override { return true; }
};

class PlaySideMissionLevelQuestController : public DailyQuestController<PlaySideMissionLevelQuest> {
  public:
    // Optional, so it must be tested before use. Without the service the quest stays closed.
    plat::InjectOptional<SideMissions::ISideMissionsService> sideMissions;
    std::string GetTitle(int, int) override { return lang->Get(Data()->titleKey); }
    // The size chooses between the record's single and plural keys.
    std::string GetDescription(int, int size) override;

  protected:
    bool Open() override;
};

class PlayWithSisterQuestController : public DailyQuestController<PlayWithSisterQuest> {
  public:
    std::string GetTitle(int, int) override { return lang->Get(Data()->titleKey); }
    // Fills in the size when the record asks for it, so the text and the record's flag have to
    // match.
    std::string GetDescription(int, int size) override;

  protected:
    bool Open() override;
};

class CompleteLevelQuestController : public DailyQuestController<CompleteLevelQuest> {
  public:
    std::string GetTitle(int, int) override { return lang->Get("CompleteNewLevelQuestTitle"); }
    std::string GetDescription(int, int) override { return lang->Get("CompleteNewLevelQuest"); }

    // Used by Open to look up the next level. Without the list the quest stays closed.
    plat::InjectOptional<IEpisodeList> episodes;

  protected:
    bool Open() override;
};

// SelectSubQuest works with this class through its interface: it sets the sub-quest as data and
// then asks IsOpen with the parent. The texts need that data as well.
class DefeatOccupantSubQuestController : public SubQuestController<DefeatOccupantSubQuest>,
                                         public virtual IDefeatOccupantSubQuestController {
  public:
    // The title takes the size too, so both texts of this kind expect a number.
    std::string GetTitle(int, int size) override;
    std::string GetDescription(int, int size) override;

  protected:
    // Called from IsOpen(parent) after the parent's required progress has passed.
    bool Open() override;
};

// Its own texts matter when the record has no sub-quests, because SelectQuest then offers the
// record itself. Otherwise the chosen sub-quest has texts of its own.
class DefeatOccupantQuestController : public DailyQuestController<DefeatOccupantQuest> {
  public:
    std::string GetTitle(int, int) override { return lang->Get("DefeatEnemiesQuestTitle"); }
    std::string GetDescription(int, int size) override { return lang->Get("DefeatEnemiesQuest", {size}); }
    // Itself without sub-quests, else one open sub-quest at random; none when none is open.
    plat::Ref<IQuest> SelectQuest() override;

    // A provider and not a single controller, because SelectSubQuest asks for one per sub-quest
    // and gives it that sub-quest's data.
    plat::Inject<plat::Provider<IDefeatOccupantSubQuestController>> subQuestControllers;

  protected:
    // Being open does not promise a quest to show: SelectQuest can still return none when each
    // sub-quest is closed.
    bool Open() override { return true; }
};

// Has no sub-quests, so the base's SelectQuest offers the record itself.
class DefeatWithSkillsQuestController : public DailyQuestController<DefeatWithSkillsQuest> {
  public:
    std::string GetTitle(int, int) override { return lang->Get("DefeatEnemiesWithSkillQuestTitle"); }
    std::string GetDescription(int, int size) override { return lang->Get("DefeatEnemiesWithSkillQuest", {size}); }

  protected:
    bool Open() override { return true; }
};

// Both texts name the die, so the sub-quest's record has to carry one. Open refuses a record that
// does not.
class PlayWithDiceSubQuestController : public SubQuestController<PlayWithDiceSubQuest>,
                                       public virtual IPlayWithDiceSubQuestController {
  public:
    std::string GetTitle(int, int) override;
    std::string GetDescription(int, int size) override;

  protected:
    bool Open() override;
};

class PlayWithDiceQuestController : public DailyQuestController<PlayWithDiceQuest> {
  public:
    // The texts are empty because SelectQuest returns a sub-quest or none, not this record. What
    // the player reads comes from the sub-quest's controller.
    std::string GetTitle(int, int) override { return {}; }
    std::string GetDescription(int, int) override { return {}; }
    // One open sub-quest at random; none when none is open.
    plat::Ref<IQuest> SelectQuest() override;

    // Asked once for each non-empty sub-quest in the list while SelectQuest gathers the open ones.
    plat::Inject<plat::Provider<IPlayWithDiceSubQuestController>> subQuestControllers;

  protected:
    // The real condition, owning the die, is tested for each sub-quest in SelectQuest.
    bool Open() override { return true; }
};

class UseSkillsQuestController : public DailyQuestController<UseSkillsQuest> {
  public:
    // The title gets no argument while the description gets the size, so just the description's
    // text may contain a number.
    std::string GetTitle(int, int) override { return lang->Get(Data()->titleKey); }
    std::string GetDescription(int, int size) override { return lang->Get(Data()->descriptionKey, {size}); }

  protected:
    bool Open() override { return true; }
};

// ---- Progress kinds.

// The episodes completed in one mode; the bar shows levels against the last level of the step's episode.
template <class Q>
class EpisodeQuestController : public ProgressQuestController<Q> {
  public:
    // Returns an episode number, whereas the two visual methods deal in levels. The values shown
    // on the bar must not be used to decide whether a step is done.
    int CalculateProgress(const std::string&) override;
    int GetVisualCount(int defaultCount) override;
    // Ignores the default, which is in episodes, to match GetVisualCount. With 25 levels done and
    // the step's episode ending at 40, the bar reads 25 of 40.
    int GetVisualProgress(int) override { return LevelsCompleted(); }

    // Without the list the progress is 0, and the visual count falls back to the step's own count.
    plat::InjectOptional<IEpisodeList> episodes;

  protected:
    // Picks both the level counter and the slice of the episode list, which keeps the two in the
    // same mode.
    virtual ProgressionMode Mode() const = 0;
    // Counts levels in the mode given by Mode(), and 0 before the record has loaded.
    int LevelsCompleted() const;
    // The map number of the last level of the episode at that 1-based number; empty when there is none.
    std::optional<int> LastLevelOf(int episodeNumber);
};

class CompleteEpisodeQuestController : public EpisodeQuestController<CompleteEpisodeQuest> {
  public:
    // Has one title per step, so adding a step needs a new text ending in its number.
    std::string GetTitle(int step, int) override;
    std::string GetDescription(int step, int) override;

  protected:
    ProgressionMode Mode() const override { return ProgressionMode::Normal; }
};

class CompleteHardEpisodeQuestController : public EpisodeQuestController<CompleteHardEpisodeQuest> {
  public:
    std::string GetTitle(int step, int) override;
    std::string GetDescription(int step, int) override;

  protected:
    // Replaces normal mode for progress, bar and description alike, because the shared code asks
    // Mode() each time.
    ProgressionMode Mode() const override { return ProgressionMode::Hard; }
};

class CompleteFirstLevelQuestController : public ProgressQuestController<CompleteFirstLevelQuest> {
  public:
    // Limited to 0 or 1: a player with 30 completed levels still reports 1.
    int CalculateProgress(const std::string&) override { return PlayerProgress() >= 1 ? 1 : 0; }
    // Fixed at 1, which goes with the limit in GetVisualProgress, so the bar reads 0 of 1 or 1 of
    // 1.
    int GetVisualCount(int) override { return 1; }
    int GetVisualProgress(int) override { return std::min(PlayerProgress(), 1); }
    std::string GetTitle(int, int) override { return lang->Get("CompleteFirstLevelQuestTitle"); }
    std::string GetDescription(int, int) override { return lang->Get("CompleteFirstLevelQuest"); }
};

class PlayerLevelQuestController : public ProgressQuestController<PlayerLevelQuest> {
  public:
    // Read from the player's level in the record, which is separate from the completed levels used
    // by the opening gates.
    int CalculateProgress(const std::string&) override;
    std::string GetTitle(int step, int) override;
    std::string GetDescription(int, int size) override { return lang->Get("ReachPlayerLevelQuest", {size}); }
};

// Progress is summed over the dice, so the player may spread level-ups or put them into one die.
class LevelUpDiceQuestController : public ProgressQuestController<LevelUpDiceQuest> {
  public:
    int CalculateProgress(const std::string&) override;
    std::string GetTitle(int step, int) override;
    std::string GetDescription(int, int size) override { return lang->Get("LevelUpDiceAmountQuest", {size}); }
};

// Measures the best single die, unlike LevelUpDiceQuestController: dice at levels 3 and 5 give 5
// here and 2 + 4 = 6 there.
class LevelUpDiceToLevelQuestController : public ProgressQuestController<LevelUpDiceToLevelQuest> {
  public:
    int CalculateProgress(const std::string&) override;
    std::string GetTitle(int step, int) override;
    std::string GetDescription(int step, int size) override;
};

// Looks at unlocked dice and at what they gained, so a die that starts at a high evolution brings
// no progress by itself.
class EvolveDiceQuestController : public ProgressQuestController<EvolveDiceQuest> {
  public:
    int CalculateProgress(const std::string&) override;
    std::string GetTitle(int step, int) override;
    std::string GetDescription(int step, int size) override;
};

// The number of owned dice at the target evolution or above.
class EvolveDiceToRankQuestController : public ProgressQuestController<EvolveDiceToRankQuest> {
  public:
    int CalculateProgress(const std::string&) override;
    // Step and size are unused in both texts because the target evolution comes from the record.
    // The number of dice needed is therefore not passed to the text.
    std::string GetTitle(int, int) override;
    std::string GetDescription(int, int) override;
};

class DefeatEnemyProgressQuestController : public ProgressQuestController<DefeatEnemyProgressQuest> {
  public:
    // Returns the stored count as it is, so something else has to add to it. This class just reads
    // it.
    int CalculateProgress(const std::string&) override { return QuestProgress(); }
    // The record builds its own texts and is handed the language service to do so.
    std::string GetTitle(int, int) override { return Data()->GetTitle(*lang); }
    std::string GetDescription(int, int size) override { return Data()->GetDescription(*lang, size); }
};

// One class serves the daily and the weekly quest, and the record's Weekly() picks the texts.
class TournamentTierQuestController : public ProgressQuestController<TournamentTierQuest> {
  public:
    int CalculateProgress(const std::string&) override { return QuestProgress(); }
    std::string GetTitle(int, int) override;
    std::string GetDescription(int, int size) override;
};

class WinTournamentQuestController : public ProgressQuestController<WinTournamentQuest> {
  public:
    int CalculateProgress(const std::string&) override { return QuestProgress(); }
    std::string GetTitle(int, int) override { return lang->Get("WinDailyTournamentQuestTitle"); }
    std::string GetDescription(int, int) override { return lang->Get("WinDailyTournamentQuest"); }

    // Declared here because this is a progress kind and does not get the daily base's settings. It
    // is optional, so Open tests it first and stays closed without it.
    plat::InjectOptional<IMetaSettings> metaSettings;

  protected:
    bool Open() override;
};

// The visit quests' button: count the visit, save at once, then open the links.
template <class Q>
class VisitQuestController : public ProgressQuestController<Q> {
  public:
    // Repeated visits may raise the stored count, but the result stops at 1.
    int CalculateProgress(const std::string&) override { return this->QuestProgress() >= 1 ? 1 : 0; }

    // MakeAction hands this service to the action it builds, where it counts and saves the visit.
    plat::Inject<IQuestService> questService;

  protected:
    // The name goes into the log message alone. The quest's id is taken from Data(), which must be
    // set by the time this is called.
    void MakeAction(std::vector<std::string> links, const char* name, QuestLinkAction& action);
};

class FacebookVisitQuestController : public VisitQuestController<FacebookVisitQuest> {
  public:
    std::string GetTitle(int, int) override { return lang->Get("VisitFacebookQuestTitle"); }
    std::string GetDescription(int, int) override { return lang->Get("VisitFacebookQuest"); }
    void GetLinkToAction(const plat::Ref<IQuest>& quest, std::optional<std::string>& text,
                         QuestLinkAction& action) override;

    // The list is bound under the name "Facebook". This is where these links come from, since the
    // quest record is not asked for them.
    plat::InjectOptional<std::vector<std::string>> facebookLinks{"Facebook"};
};

class DiscordVisitQuestController : public VisitQuestController<DiscordVisitQuest> {
  public:
    std::string GetTitle(int, int) override { return lang->Get("VisitDiscordQuestTitle"); }
    std::string GetDescription(int, int) override { return lang->Get("VisitDiscordQuest"); }
    // Takes its links from the quest passed in, which must implement IDiscordVisitQuest. Otherwise
    // an error is logged and there is no button.
    void GetLinkToAction(const plat::Ref<IQuest>& quest, std::optional<std::string>& text,
                         QuestLinkAction& action) override;
};

class FacebookQuestController : public ProgressQuestController<FacebookQuest> {
  public:
    int CalculateProgress(const std::string&) override;
    std::string GetTitle(int, int) override { return lang->Get("LoginToFacebookQuestTitle"); }
    std::string GetDescription(int, int) override { return lang->Get("LoginToFacebookQuest"); }

    // Asked for the current login state. Without the service the stored progress alone decides.
    plat::InjectOptional<ISocialMediaService> socialMedia;
};

class InviteFriendsQuestController : public ProgressQuestController<InviteFriendsQuest> {
  public:
    int CalculateProgress(const std::string&) override;
    std::string GetTitle(int step, int) override;
    // Step 1 has a separate text with no number, so its wording must stand without the size.
    std::string GetDescription(int step, int size) override;

    // Gives the live count of invited friends, which counts as 0 when the service is absent.
    plat::InjectOptional<ISocialService> social;
};

class JoinGuildQuestController : public ProgressQuestController<JoinGuildQuest> {
  public:
    // Reads the stored progress, so leaving a guild does not undo the quest unless that value is
    // lowered.
    int CalculateProgress(const std::string&) override { return QuestProgress() >= 1 ? 1 : 0; }
    std::string GetTitle(int, int) override { return lang->Get("JoinGuildQuestTitle"); }
    std::string GetDescription(int, int) override { return lang->Get("JoinGuildQuest"); }
};

class TitanTierQuestController : public ProgressQuestController<TitanTierQuest> {
  public:
    int CalculateProgress(const std::string&) override { return QuestProgress(); }
    std::string GetTitle(int step, int) override;
    // The text shows the step number, not the size, so the steps have to follow the tiers in
    // order.
    std::string GetDescription(int step, int) override { return lang->Get("TitanTierQuest", {step}); }
};

class SistersEmpowermentQuestController : public ProgressQuestController<SistersEmpowermentQuest> {
  public:
    // The power of the owned die; 0 while the player does not own it.
    int CalculateProgress(const std::string&) override;
    std::string GetTitle(int, int) override { return lang->Get("SistersEmpowermentTitle"); }
    std::string GetDescription(int, int size) override { return lang->Get("SistersEmpowermentDesc", {size}); }

    // Works out the die's power. Without it the progress stays at 0 even for an owned die.
    plat::InjectOptional<IStatCounter> statCounter;
};

class ProgressEventQuestController : public ProgressQuestController<ProgressEventQuest> {
  public:
    // Asked for the running event at each calculation. When that event ends, the progress reads 0
    // although the record may still hold a value.
    plat::InjectOptional<ISpecialEventService> specialEventService;

    int CalculateProgress(const std::string&) override;
    std::string GetTitle(int, int) override { return lang->Get(Data()->titleKey); }
    std::string GetDescription(int, int size) override { return lang->Get(Data()->descriptionKey, {size}); }
};

class RecurringEventQuestController : public ProgressQuestController<RecurringEventQuest> {
  public:
    // The one progress calculation here that uses its argument: the id is compared with the event
    // in the record, so callers must pass the real quest id.
    int CalculateProgress(const std::string& questId) override;
    std::string GetTitle(int, int) override { return lang->Get(Data()->titleKey); }
    std::string GetDescription(int, int size) override { return lang->Get(Data()->descriptionKey, {size}); }
};

// ---- Unique kinds.

class ClaimOthersQuestController : public UniqueQuestController<ClaimOthersQuest> {
  public:
    // The title and description come from the unique base, which reads their keys from the record.
    int CalculateProgress(const std::string&) override;
};

class CollectAllDiceQuestController : public UniqueQuestController<CollectAllDiceQuest> {
  public:
    int CalculateProgress(const std::string&) override;
    // Replaces the base's text because the power form shows its target, while the evolution form
    // takes no number.
    std::string GetDescription(int, int size) override;

    // Needed for the power form alone. The evolution form is counted straight from the dice.
    plat::InjectOptional<IStatCounter> statCounter;
};

class CompleteSideMissionQuestController : public UniqueQuestController<CompleteSideMissionQuest> {
  public:
    // Supplies both the mission and its level progress. Without it the quest stays at 0.
    plat::InjectOptional<SideMissions::ISideMissionsService> sideMissions;
    int CalculateProgress(const std::string&) override;
};

class CompleteUniqueLevelQuestController : public UniqueQuestController<CompleteUniqueLevelQuest> {
  public:
    // The result is 0 or 1, so the step should ask for 1 and leave the level to the record.
    int CalculateProgress(const std::string&) override;
};

// The record's required die has two uses: the unique base needs it owned before the quest opens,
// and the progress then checks that die's level and evolution.
class UniqueDiceProgressQuestController : public UniqueQuestController<UniqueDiceProgressQuest> {
  public:
    int CalculateProgress(const std::string&) override;
    std::string GetDescription(int, int) override;
};

class UseSkillUniqueQuestController : public UniqueQuestController<UseSkillUniqueQuest> {
  public:
    // The skill use is stored elsewhere as quest progress. Here a count of 5 still reads as 1.
    int CalculateProgress(const std::string&) override { return QuestProgress() >= 1 ? 1 : 0; }
};

}  // namespace Harrowdel
