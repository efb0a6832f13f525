/*
 * Decides when each kind of quest opens, what its step texts say and, for the kinds computed from
 * live data, how far the player has come. The base's IsOpen runs the shared gates first and then
 * calls the Open rules defined here. Computed progress is read afresh from the player record or an
 * injected service on each call, and nothing is cached in the controller. A missing record or
 * optional service gives zero progress or a closed quest where it is needed. Kinds with sub-quests
 * set a controller up for each candidate and draw one of those that are open. Data() has to be set
 * before the texts and rules that read it are used.
 */
#include "game/quests/service/quest_controllers.h"

#include <algorithm>

#include "framework/backend/platform/integration.h"
#include "framework/util/random.h"
#include "game/data/level_meta.h"
#include "platform/core/log.h"

namespace Harrowdel {

namespace {

// The key with the step's number after it, as the step titles are keyed.
std::string Stepped(const char* key, int step) {
    // The number follows the key with no separator or padding: "TitanTierQuestTitle" with step 3
    // gives "TitanTierQuestTitle3".
    return std::string(key) + std::to_string(step);
}

// The bound is inclusive: a requirement of level 20 is met at 20 completed levels. The
// requirement's mode is not looked at, and the callers here pass the count for normal mode.
bool Reached(int progress, const ProgressRequirement& requirement) {
    return progress >= requirement.level;
}

// One of the open sub-quests at random, attached to its parent; none when none is open.
template <class Sub, class Controller>
plat::Ref<IQuest> SelectSubQuest(const plat::Ref<IQuest>& parent, const std::vector<plat::Ref<Sub>>& subQuests,
                                 const plat::Provider<Controller>& controllers) {
    // Collects the candidates first, so that the draw is made among open sub-quests and a closed
    // one cannot be picked.
    std::vector<plat::Ref<Sub>> open;
    for (const auto& sub : subQuests) {
        // Empty entries in the record's list are skipped, so they take no share of the draw.
        if (!sub) continue;
        // The controller reads the parent's values through the sub-quest.
        sub->SetParent(parent);
        // The controller must get its data before IsOpen is asked, because the sub-quest rules
        // read Data() without a check.
        plat::Ref<Controller> controller = controllers();
        if (!controller) continue;
        controller->SetData(plat::Ref<IQuest>(sub));
        // This overload tests the parent's required progress and the sub-quest's Open rule. It
        // does not test the sub-quest's own shard flag or required progress.
        if (controller->IsOpen(parent)) open.push_back(sub);
    }
    // Has to come before the draw, since an empty list has no valid index. With three open
    // sub-quests the valid indexes are 0 to 2.
    if (open.empty()) return {};
    auto& pick = open[static_cast<std::size_t>(kestrel::util::GlobalRandom().Range(0, static_cast<int>(open.size())))];
    pick->SetParent(parent);
    return plat::Ref<IQuest>(pick);
}

}  // namespace

// ---- Daily kinds.

bool PatrolQuestController::Open() {
    // An unloaded record counts as 0 completed levels, so a level above 0 keeps the quest closed
    // until the record is there.
    return metaSettings && Reached(PlayerProgress(), metaSettings->PatrolLevel());
}

bool FortuneTellerQuestController::Open() {
    return metaSettings && Reached(PlayerProgress(), metaSettings->FortuneTellerLevel());
}

// The daily level's ender sets "dl" to the highest slot played, or leaves it pending in the record for the meta start.
bool DailyLevelQuestController::Open() {
    return metaSettings && Reached(PlayerProgress(), metaSettings->DailyLevelLevel());
}

// A run finished or lost adds 1 to "t" (the leg's end dialog); the reward dialog sets "tt", "tt7" and, at position 1,
// "wt".
bool TournamentQuestController::Open() {
    return metaSettings && Reached(PlayerProgress(), metaSettings->TournamentLevel());
}

// A titan battle's start adds 1 to "dt" (the titans service's StartBattle).
// A won battle's chests raise "titi" to its stars (RaiseTitanTierQuest, with the titans' chest payout).
bool DailyTitanQuestController::Open() {
    // The gate is the guild level from the settings, not a level of the quest's own.
    return metaSettings && Reached(PlayerProgress(), metaSettings->GuildLevel());
}

// The single form takes no argument, so its text must not expect a number. A size of 1 uses it,
// and a size of 2 uses the plural with 2 filled in.
std::string PlaySideMissionLevelQuestController::GetDescription(int, int size) {
    if (size < 2) return lang->Get(Data()->descriptionKeySingle);
    return lang->Get(Data()->descriptionKeyPlural, {size});
}

// Closed when the service is absent, when no mission matches the record's element, or when the
// mission is still locked.
bool PlaySideMissionLevelQuestController::Open() {
    if (!sideMissions) return false;
    const SideMissions::ISideMission* mission = sideMissions->FindSideMission(Data()->Element());
    return mission && sideMissions->IsUnlocked(*mission);
}

// The record's flag says whether the text has a place for the size. The key is the same in both
// cases.
std::string PlayWithSisterQuestController::GetDescription(int, int size) {
    if (Data()->useSizeInDescription) return lang->Get(Data()->descriptionKey, {size});
    return lang->Get(Data()->descriptionKey);
}

// A quest that names no die is open to everyone, even before the record has loaded. A named die
// must be owned.
bool PlayWithSisterQuestController::Open() {
    const auto& dice = Data()->dice;
    if (dice.Empty()) return true;
    const Player* record = PlayerRecord();
    return record && record->HasDice(dice.DiceName());
}

// The number of completed levels serves as the index of the next one: after 12 levels, index 12 is
// asked for, which in a zero-based list is the first level not yet completed. When there is no
// such level, or play on it is disabled, the quest stays closed.
bool CompleteLevelQuestController::Open() {
    if (!episodes) return false;
    auto level = episodes->GetSlice(ProgressionMode::Normal).LevelByIndex(PlayerProgress());
    return level && !level->IsPlayDisabled();
}

// An override key in the record wins. Otherwise the key is built from the id, so a new sub-quest
// without an override needs a text under "DefeatQuestTitle" plus its id.
std::string DefeatOccupantSubQuestController::GetTitle(int, int size) {
    const auto& quest = *Data();
    std::string key = quest.overrideTitleKey.empty() ? "DefeatQuestTitle" + quest.id : quest.overrideTitleKey;
    return lang->Get(key, {size});
}

// Follows the same scheme as the title with the prefix "DefeatQuest". The two overrides are
// independent, so a record may replace one and leave the other built from the id.
std::string DefeatOccupantSubQuestController::GetDescription(int, int size) {
    const auto& quest = *Data();
    std::string key = quest.overrideDescKey.empty() ? "DefeatQuest" + quest.id : quest.overrideDescKey;
    return lang->Get(key, {size});
}

// This is the sub-quest's own threshold. The parent's required progress has already been tested by
// IsOpen(parent), so both must be met.
bool DefeatOccupantSubQuestController::Open() {
    return PlayerProgress() >= Data()->requiredProgress;
}

// An empty list offers the quest itself. Once the list has entries the parent is no longer a
// fallback, so callers must handle an empty result.
plat::Ref<IQuest> DefeatOccupantQuestController::SelectQuest() {
    const auto& quest = Data();
    if (quest->subQuests.empty()) return plat::Ref<IQuest>(quest);
    return SelectSubQuest<DefeatOccupantSubQuest, IDefeatOccupantSubQuestController>(
        plat::Ref<IQuest>(quest), quest->subQuests, *subQuestControllers);
}

// The die's name is itself a text key, so it is translated first and then placed in the title.
std::string PlayWithDiceSubQuestController::GetTitle(int, int) {
    return lang->PlayLevelsWithDiceQuestTitle(lang->Get(Data()->dice.DiceName()));
}

std::string PlayWithDiceSubQuestController::GetDescription(int, int size) {
    // By name: the languages place the two in different orders.
    return lang->PlayLevelsWithDiceQuest(size, lang->Get(Data()->dice.DiceName()));
}

// An empty die name closes the sub-quest, the reverse of PlayWithSisterQuestController, where it
// opens the quest. The texts look the name up as a key, so they need one.
bool PlayWithDiceSubQuestController::Open() {
    const Player* record = PlayerRecord();
    return record && !Data()->dice.Empty() && record->HasDice(Data()->dice.DiceName());
}

// There is no case for an empty list: SelectSubQuest then finds nothing open and returns none, so
// the parent itself is not offered.
plat::Ref<IQuest> PlayWithDiceQuestController::SelectQuest() {
    const auto& quest = Data();
    return SelectSubQuest<PlayWithDiceSubQuest, IPlayWithDiceSubQuestController>(
        plat::Ref<IQuest>(quest), quest->subQuests, *subQuestControllers);
}

// ---- Progress kinds.

template <class Q>
int EpisodeQuestController<Q>::LevelsCompleted() const {
    // PlayerProgress() cannot serve here because it is fixed to normal mode. The "this->" is
    // needed since the base depends on the template parameter.
    const Player* record = this->PlayerRecord();
    return record ? record->progression.GetTotalProgress(Mode()) : 0;
}

// Turns a count of levels into an episode number, which is the progress the steps are measured
// against. It is 0 when the list is absent or no episode matches the count.
template <class Q>
int EpisodeQuestController<Q>::CalculateProgress(const std::string&) {
    if (!episodes) return 0;
    auto episode = episodes->GetSlice(Mode()).EpisodeByProgress(LevelsCompleted());
    return episode ? episode->EpisodeNum() : 0;
}

// Episode numbers start at 1 and the list at 0, so episode 3 is read from index 2.
template <class Q>
std::optional<int> EpisodeQuestController<Q>::LastLevelOf(int episodeNumber) {
    // Numbers below 1 must be turned away here, before the subtraction and the cast to an unsigned
    // index.
    if (!episodes || episodeNumber < 1) return std::nullopt;
    const auto& list = episodes->GetSlice(Mode()).Episodes();
    // With 10 episodes, number 10 reads index 9 and number 11 gives an empty result.
    if (episodeNumber > static_cast<int>(list.size())) return std::nullopt;
    auto levels = list[static_cast<std::size_t>(episodeNumber - 1)]->Levels();
    // An episode may have no levels, and back() on an empty list is undefined.
    if (levels.empty()) return std::nullopt;
    return levels.back()->SagaMapNumber();
}

// The default count is read as an episode number. If episode 2 ends at map number 40, a count of 2
// is shown as 40.
template <class Q>
int EpisodeQuestController<Q>::GetVisualCount(int defaultCount) {
    // A step that names no episode shows its own count.
    return LastLevelOf(defaultCount).value_or(defaultCount);
}

// The member definitions live in this source file, so these two lines produce the code that other
// files link against. A further quest type on this template needs its own line here.
template class EpisodeQuestController<CompleteEpisodeQuest>;
template class EpisodeQuestController<CompleteHardEpisodeQuest>;

std::string CompleteEpisodeQuestController::GetTitle(int step, int) {
    return lang->Get(Stepped("CompleteEpisodeQuestTitle", step));
}

// Names the map number of the episode's last level, or the step itself when there is no such
// episode. The step is read as the episode number here, while GetVisualCount reads the step's
// count, so the two agree when step n asks for episode n.
std::string CompleteEpisodeQuestController::GetDescription(int step, int) {
    return lang->Get("CompleteEpisodeQuest", {LastLevelOf(step).value_or(step)});
}

std::string CompleteHardEpisodeQuestController::GetTitle(int step, int) {
    return lang->Get(Stepped("CompleteHardEpisodeQuestTitle", step));
}

// LastLevelOf goes through Mode(), so the level number comes from the hard list here.
std::string CompleteHardEpisodeQuestController::GetDescription(int step, int) {
    return lang->Get("CompleteHardEpisodeQuest", {LastLevelOf(step).value_or(step)});
}

int PlayerLevelQuestController::CalculateProgress(const std::string&) {
    const Player* record = PlayerRecord();
    return record ? record->playerLevel : 0;
}

std::string PlayerLevelQuestController::GetTitle(int step, int) {
    return lang->Get(Stepped("ReachPlayerLevelQuestTitle", step));
}

// Adds up the levels gained above level 1: dice at levels 1, 4 and 6 give 0 + 3 + 5 = 8.
int LevelUpDiceQuestController::CalculateProgress(const std::string&) {
    const Player* record = PlayerRecord();
    if (!record) return 0;
    int sum = 0;
    // The floor of 0 keeps a die at level 0 from taking 1 off the sum. Empty entries are skipped.
    for (const auto& die : record->dice)
        if (die) sum += std::max(die->Level() - 1, 0);
    return sum;
}

std::string LevelUpDiceQuestController::GetTitle(int step, int) {
    return lang->Get(Stepped("LevelUpDiceAmountQuestTitle", step));
}

// Takes the best single die, not a sum: levels 1, 4 and 6 give 6. Without dice the result is 0.
int LevelUpDiceToLevelQuestController::CalculateProgress(const std::string&) {
    const Player* record = PlayerRecord();
    if (!record) return 0;
    int highest = 0;
    for (const auto& die : record->dice)
        if (die) highest = std::max(highest, die->Level());
    return highest;
}

std::string LevelUpDiceToLevelQuestController::GetTitle(int step, int) {
    return lang->Get(Stepped("LevelUpDiceQuestTitle", step));
}

// The first step has a text of its own that takes no number, and later steps fill in the size.
std::string LevelUpDiceToLevelQuestController::GetDescription(int step, int size) {
    if (step == 1) return lang->Get("LevelUpDiceQuestFirst");
    return lang->Get("LevelUpDiceQuest", {size});
}

// Sums the evolutions gained since each unlocked die's starting one. A die at evolution 5 that
// started at 3 with an offset of 0 adds 2, and with an offset of 1 it adds 3. A negative result
// counts as 0, so it cannot lower what the other dice add.
int EvolveDiceQuestController::CalculateProgress(const std::string&) {
    const Player* record = PlayerRecord();
    if (!record) return 0;
    int sum = 0;
    for (const auto& die : record->dice)
        if (die && die->Unlocked()) sum += std::max(die->Evolution() - die->StartEvo() + die->EvolutionOffset(), 0);
    return sum;
}

std::string EvolveDiceQuestController::GetTitle(int step, int) {
    return lang->Get(Stepped("EvolveDiceQuest", step));
}

std::string EvolveDiceQuestController::GetDescription(int step, int size) {
    if (step == 1) return lang->Get("EvolveDiceQuestFirst");
    return lang->Get("EvolveDiceQuest", {size});
}

// Counts dice, not evolutions: with a target of 4, unlocked dice at 3, 4 and 5 give 2. A locked
// die does not count whatever its evolution.
int EvolveDiceToRankQuestController::CalculateProgress(const std::string&) {
    const Player* record = PlayerRecord();
    if (!record) return 0;
    int target = Data()->TargetEvolution();
    return static_cast<int>(std::count_if(record->dice.begin(), record->dice.end(), [target](const auto& die) {
        return die && die->Unlocked() && die->Evolution() >= target;
    }));
}

// The key ends in the target evolution, not the step, so a target of 4 reads
// "EvolveDiceLevelQuest4". The description uses the same key without the number.
std::string EvolveDiceToRankQuestController::GetTitle(int, int) {
    return lang->Get(Stepped("EvolveDiceLevelQuest", Data()->TargetEvolution()));
}

std::string EvolveDiceToRankQuestController::GetDescription(int, int) {
    return lang->Get("EvolveDiceLevelQuest", {Data()->TargetEvolution()});
}

std::string TournamentTierQuestController::GetTitle(int, int) {
    return lang->Get(Data()->Weekly() ? "WeeklyTournamentTierQuestTitle" : "DailyTournamentTierQuestTitle");
}

std::string TournamentTierQuestController::GetDescription(int, int size) {
    return lang->Get(Data()->Weekly() ? "WeeklyTournamentTierQuest" : "DailyTournamentTierQuest", {size});
}

// Replaces the progress base's rule, which would leave the quest open from the start.
bool WinTournamentQuestController::Open() {
    return metaSettings && Reached(PlayerProgress(), metaSettings->TournamentLevel());
}

// Builds the button's action without running it. When it is called, progress is counted and saved
// first, then the links are opened, and the returned promise settles last.
template <class Q>
void VisitQuestController<Q>::MakeAction(std::vector<std::string> links, const char* name, QuestLinkAction& action) {
    // The action captures copies and the service reference, not this controller, so it still
    // counts for the right quest if it runs after the controller has been given other data.
    plat::Ref<IQuestService> service = questService.Get();
    std::string questId = this->Data()->QuestId();
    std::string failure = std::string("[") + name + "] Failed to open link";
    action = [service, questId, links, failure]() -> plat::Ref<plat::Promise<>> {
        auto done = plat::MakePromise<>();
        auto saved = service->ProgressSync(questId);
        // The links wait for the save to succeed. If opening them fails, the failure is logged and
        // the promise still resolves, because the visit has been counted by then.
        saved->Then(done.Get(), [done, links, failure] {
            kestrel::UrlOpener::Open(links, [done, failure](bool opened) {
                if (!opened) plat::Log(plat::LogLevel::Error, "{}", failure);
                done->Resolve();
            });
        });
        // A failed save is passed on to the caller, and the links are not opened.
        saved->Fail(done.Get(), [done](const plat::Error& error) { done->ReportFail(error); });
        return done;
    };
}

// As with the episode kinds, MakeAction is defined in this file, so each quest type that uses it
// needs a line here.
template class VisitQuestController<FacebookVisitQuest>;
template class VisitQuestController<DiscordVisitQuest>;

void FacebookVisitQuestController::GetLinkToAction(const plat::Ref<IQuest>&, std::optional<std::string>& text,
                                                   QuestLinkAction& action) {
    text = lang->Get("VisitFacebookQuestAction");
    // With no list bound, an empty one is passed. The button still appears, and pressing it still
    // counts the visit.
    MakeAction(facebookLinks ? *facebookLinks : std::vector<std::string>{}, "FacebookVisitQuest", action);
}

void DiscordVisitQuestController::GetLinkToAction(const plat::Ref<IQuest>& quest, std::optional<std::string>& text,
                                                  QuestLinkAction& action) {
    // Both outputs are cleared first, so the early return below leaves no text or action from an
    // earlier call.
    text.reset();
    action = nullptr;
    auto discord = plat::Cast<IDiscordVisitQuest>(quest);
    if (!discord) {
        std::string type = "none";
        if (quest) {
            // typeid on a reference to a polymorphic object gives its dynamic type, so the log
            // names the concrete class. A null quest is logged as "none".
            const IQuest& given = *quest.Get();
            type = plat::TypeName(typeid(given));
        }
        plat::Log(plat::LogLevel::Error,
                  "[DiscordVisitQuest] Given quest does not implement IDiscordVisitQuest (type: {0})", type);
        return;
    }
    text = lang->Get("VisitDiscordQuestAction");
    // The links come from the quest passed in, while the id that is counted comes from Data(), so
    // both should be the same quest.
    MakeAction(discord->Urls(), "DiscordVisitQuest", action);
}

// The conditional applies to the whole "or". Stored progress keeps the quest complete after a
// logout, and a current login completes it with nothing stored.
int FacebookQuestController::CalculateProgress(const std::string&) {
    return QuestProgress() >= 1 || (socialMedia && socialMedia->IsLoggedIn()) ? 1 : 0;
}

// The larger count wins: 3 stored and 5 from the service give 5, and if the service falls to 2 or
// is absent the result stays at 3.
int InviteFriendsQuestController::CalculateProgress(const std::string&) {
    return std::max(QuestProgress(), social ? social->InvitedFriendsCount() : 0);
}

std::string InviteFriendsQuestController::GetTitle(int step, int) {
    return lang->Get(Stepped("InviteFriendsQuestTitle", step));
}

std::string InviteFriendsQuestController::GetDescription(int step, int size) {
    if (step == 1) return lang->Get("InviteFriendsQuestFirst");
    return lang->Get("InviteFriendsQuest", {size});
}

// The guild service sets "jg" to 1 when the player joins or founds a guild, or a fetched guild lists the player.
std::string TitanTierQuestController::GetTitle(int step, int) {
    // Titles are looked up for steps 1 to 5. Another step gets an empty title instead of a lookup
    // with a key such as "TitanTierQuestTitle6".
    if (step < 1 || step > 5) return {};
    return lang->Get(Stepped("TitanTierQuestTitle", step));
}

int SistersEmpowermentQuestController::CalculateProgress(const std::string&) {
    const Player* record = PlayerRecord();
    if (!record || !statCounter || Data()->dice.Empty()) return 0;
    auto die = record->FindDice(Data()->dice.DiceName(), true);
    return die ? statCounter->GetPowerValue(*die, nullptr) : 0;
}

int ProgressEventQuestController::CalculateProgress(const std::string&) {
    // The event's entry in the player's event progression; the quest carries the event's short id as its prefix.
    // Nothing counts while the owning event is not the one that runs.
    const Player* record = PlayerRecord();
    // An empty prefix must stop here, because the prefix is both compared with the running event
    // and used as the lookup key.
    if (!record || Data()->IdPrefix().empty() || !specialEventService) return 0;
    plat::Ref<ISpecialEventFeature> active = specialEventService->ActiveEvent();
    if (!active || active->ShortId() != Data()->IdPrefix()) return 0;
    const auto& progression = record->progression.EventProgression;
    // Uses find because the record is const. An event with no entry yet counts as 0.
    auto found = progression.find(Data()->IdPrefix());
    return found == progression.end() ? 0 : found->second;
}

// The record holds one recurring event and one number, so the number counts for the quest whose id
// matches that event. A quest for another event gets 0.
int RecurringEventQuestController::CalculateProgress(const std::string& questId) {
    const Player* record = PlayerRecord();
    if (!record || !record->progression.RecurringEvent || questId.empty()) return 0;
    return *record->progression.RecurringEvent == questId ? record->progression.RecurringEventProgression : 0;
}

// ---- Unique kinds.

int ClaimOthersQuestController::CalculateProgress(const std::string&) {
    // All or nothing: the first unclaimed quest ends the check with 0, and an empty list gives 1.
    for (const auto& container : Data()->questsToClaim)
        if (!questService->IsClaimed(questService->GetQuest(container.QuestId(), true))) return 0;
    return 1;
}

int CollectAllDiceQuestController::CalculateProgress(const std::string&) {
    const Player* record = PlayerRecord();
    if (!record) return 0;
    // The die that opens the quest is left out below, so the player has to bring up the others.
    auto required = Data()->RequiredDice();
    std::vector<Dice> rest;
    for (const auto& die : record->dice)
        if (die && die->Unlocked() && (!required || die->Type() != *required)) rest.push_back(*die);
    // With a power target the progress is the total power of the remaining dice. Otherwise it is
    // how many of them have reached the required evolution: with 3 required, dice at 2, 3 and 5
    // give 2.
    if (Data()->powerTarget) return statCounter ? statCounter->GetTotalPowerScore(rest) : 0;
    int evolution = Data()->requiredEvolution;
    return static_cast<int>(
        std::count_if(rest.begin(), rest.end(), [evolution](const Dice& die) { return die.Evolution() >= evolution; }));
}

std::string CollectAllDiceQuestController::GetDescription(int, int size) {
    if (Data()->powerTarget) return lang->Get(Data()->Description(), {size});
    return lang->Get(Data()->Description());
}

// A yes-or-no result: 1 once the mission's level progress reaches the record's level, otherwise 0.
int CompleteSideMissionQuestController::CalculateProgress(const std::string&) {
    if (!sideMissions) return 0;
    const SideMissions::ISideMission* mission = sideMissions->FindSideMission(Data()->SideMissionElement());
    return mission && sideMissions->GetLevelProgress(*mission) >= Data()->CompleteLevel() ? 1 : 0;
}

int CompleteUniqueLevelQuestController::CalculateProgress(const std::string&) {
    const Player* record = PlayerRecord();
    const ProgressRequirement& level = Data()->completeLevel;
    // The count is taken in the mode the requirement names, so a hard level is not met by progress
    // in normal mode.
    return record && record->progression.GetTotalProgress(level.mode) >= level.level ? 1 : 0;
}

int UniqueDiceProgressQuestController::CalculateProgress(const std::string&) {
    const Player* record = PlayerRecord();
    auto name = Data()->RequiredDice();
    if (!record || !name) return 0;
    auto die = record->FindDice(*name, true);
    // One die must meet both bounds. Level 10 with too low an evolution still gives 0.
    return die && die->Level() >= Data()->requiredLevel && die->Evolution() >= Data()->requiredEvolution ? 1 : 0;
}

// A required level below 1 means there is no level to show, so the text is fetched without an
// argument.
std::string UniqueDiceProgressQuestController::GetDescription(int, int) {
    if (Data()->requiredLevel >= 1) return lang->Get(Data()->Description(), {Data()->requiredLevel});
    return lang->Get(Data()->Description());
}

}  // namespace Harrowdel
