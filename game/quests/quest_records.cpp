/*
 * Implements the quest records: the ids their state is stored under, their reward groups, and the
 * variants of daily quests. Ids are plain strings, where "/" sets off a sub-quest or a drawn
 * reward group and the last "-" sets off a claimed step; the QuestIds functions both write and
 * take apart these forms. A sub-quest takes its rewards, order and screen handles from its parent,
 * so SetParent has to come before those reads. Several types compute their id from their fields,
 * so editing such a field gives the quest a new id and leaves the stored state under the old one.
 */
#include "game/quests/quest_records.h"

#include <charconv>
#include <stdexcept>

#include "framework/util/random.h"
#include "game/data/available_dice.h"
#include "game/data/game_settings.h"
#include "game/localization/lang_base.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_RECORD(QuestReward, progressMultiplier, rewardType, rewardDataInt, amount, dice);
// The group's index is not listed: GetRewardGroup fills it in on the copy it returns.
PLAT_RECORD(QuestRewardGroup, count, rewards);
PLAT_RECORD(UniqueQuestContainer, quest, questId);

PLAT_REGISTER(Quest, plat::Object, enabled, requiredProgress, progressBar, componentHandle, mainMenuComponentHandle,
              rewardGroups, toasterHandle, sisterShardQuest, exclusiveQuests);
PLAT_REGISTER(DailyQuest, Quest);
PLAT_REGISTER(RepeatingDailyQuest, DailyQuest);
PLAT_REGISTER(ProgressQuest, Quest);
PLAT_REGISTER(UniqueQuest, ProgressQuest, minRequiredQuests, requiredQuests, requiredDice, title, description);
// Not based on Quest, so a sub-quest has no reward groups or handles of its own to load.
PLAT_REGISTER(SubQuest, plat::Object, id);

PLAT_REGISTER(PatrolQuest, DailyQuest);
PLAT_REGISTER(FortuneTellerQuest, DailyQuest);
PLAT_REGISTER(DailyLevelQuest, DailyQuest);
PLAT_REGISTER(TournamentQuest, DailyQuest);
PLAT_REGISTER(DailyTitanQuest, DailyQuest);
PLAT_REGISTER(PlayEventLevelQuest, DailyQuest, idPostfix, titleKey, descriptionKey, specialEventPriority);
PLAT_REGISTER(PlaySideMissionLevelQuest, DailyQuest, element, titleKey, descriptionKeySingle, descriptionKeyPlural);
PLAT_REGISTER(CompleteLevelQuest, RepeatingDailyQuest);
PLAT_REGISTER(DefeatOccupantSubQuest, SubQuest, requiredProgress, requireRecipe, overrideTitleKey, overrideDescKey,
              occupants);
PLAT_REGISTER(DefeatOccupantQuest, RepeatingDailyQuest, id, subQuests);
PLAT_REGISTER(DefeatWithSkillsQuest, RepeatingDailyQuest);
PLAT_REGISTER(PlayWithDiceSubQuest, SubQuest, dice);
PLAT_REGISTER(PlayWithDiceQuest, RepeatingDailyQuest, subQuests);
PLAT_REGISTER(PlayWithSisterQuest, DailyQuest, constant, element, dice, questId, titleKey, descriptionKey,
              useSizeInDescription);
PLAT_REGISTER(UseSkillsQuest, RepeatingDailyQuest, id, targetDice, targetElement, titleKey, descriptionKey);
PLAT_REGISTER(CompleteEpisodeQuest, ProgressQuest);
PLAT_REGISTER(CompleteHardEpisodeQuest, ProgressQuest);
PLAT_REGISTER(CompleteFirstLevelQuest, ProgressQuest);
PLAT_REGISTER(PlayerLevelQuest, ProgressQuest);
PLAT_REGISTER(LevelUpDiceQuest, ProgressQuest);
PLAT_REGISTER(LevelUpDiceToLevelQuest, ProgressQuest);
PLAT_REGISTER(EvolveDiceQuest, ProgressQuest);
// The target evolution is not a loaded field; QuestFeature::Quests() sets it.
PLAT_REGISTER(EvolveDiceToRankQuest, ProgressQuest);
PLAT_REGISTER(DefeatEnemyProgressQuest, ProgressQuest);
PLAT_REGISTER(DefeatMonstersProgressQuest, DefeatEnemyProgressQuest);
PLAT_REGISTER(DefeatTrapsProgressQuest, DefeatEnemyProgressQuest);
PLAT_REGISTER(TournamentTierQuest, ProgressQuest);
PLAT_REGISTER(WinTournamentQuest, ProgressQuest);
PLAT_REGISTER(FacebookVisitQuest, ProgressQuest);
PLAT_REGISTER(DiscordVisitQuest, ProgressQuest, urls);
PLAT_REGISTER(FacebookQuest, ProgressQuest);
PLAT_REGISTER(InviteFriendsQuest, ProgressQuest);
PLAT_REGISTER(JoinGuildQuest, ProgressQuest);
PLAT_REGISTER(TitanTierQuest, ProgressQuest);
PLAT_REGISTER(SistersEmpowermentQuest, ProgressQuest, dice);
PLAT_REGISTER(ProgressEventQuest, ProgressQuest, idPostfix, titleKey, descriptionKey, specialEventPriority);
PLAT_REGISTER(RecurringEventQuest, ProgressEventQuest);
PLAT_REGISTER(ClaimOthersQuest, UniqueQuest, questsToClaim, questId);
PLAT_REGISTER(CollectAllDiceQuest, UniqueQuest, powerTarget, requiredEvolution, questId);
PLAT_REGISTER(CompleteSideMissionQuest, UniqueQuest, completeLevel, sideMissionElement);
PLAT_REGISTER(CompleteUniqueLevelQuest, UniqueQuest, completeLevel);
PLAT_REGISTER(UniqueDiceProgressQuest, UniqueQuest, requiredLevel, requiredEvolution);
PLAT_REGISTER(UseSkillUniqueQuest, UniqueQuest);

// ---- Identifiers.

namespace QuestIds {

namespace {

// The whole text must be a number that fits an int: "12" and "-3" pass, while "12a", "+3", an
// empty text and "99999999999" do not.
bool IsInteger(std::string_view text) {
    if (text.empty()) return false;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Empty parts are kept, so "a/" gives "a" and "", and an empty id gives one empty part. The views
// point into the id's characters and must not outlive it.
std::vector<std::string_view> Split(std::string_view id) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = id.find(IQuest::SubQuestDelim, start);
        parts.push_back(id.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

}  // namespace

// Group 2 of quest "x" gives "x/2", and of sub-quest "x/y" it gives "x/y/2".
std::string ProgressKey(const std::string& questId, int rewardGroup) {
    return questId + IQuest::SubQuestDelim + std::to_string(rewardGroup);
}

std::string ClaimedStepEntry(const std::string& questId, int step) {
    return questId + ProgressQuestIdDelim + std::to_string(step);
}

// The second part tells a sub-quest from a progress key: "x/y" and "x/y/2" are sub-quests, "x/2"
// is quest "x" with group 2. A sub id that is a number would therefore be taken for a reward
// group.
bool IsSubQuestId(const std::string& id) {
    auto parts = Split(id);
    return (parts.size() == 2 || parts.size() == 3) && !IsInteger(parts[1]);
}

std::string BaseIdOf(const std::string& id) {
    // Without a "/" find returns npos, and substr then yields the whole id.
    return id.substr(0, id.find(IQuest::SubQuestDelim));
}

// Does not check the form: for the progress key "x/2" it returns "2", so ask IsSubQuestId first
// where both kinds can occur.
std::string SubIdOf(const std::string& id) {
    auto parts = Split(id);
    return parts.size() > 1 ? std::string(parts[1]) : std::string();
}

std::string ClaimedQuestPart(const std::string& entry) {
    // Searching from the end lets a quest id contain "-" itself: "a-b-3" gives "a-b".
    std::size_t dash = entry.rfind(ProgressQuestIdDelim);
    return dash == std::string::npos ? entry : entry.substr(0, dash);
}

int ClaimedStep(const std::string& entry) {
    std::size_t dash = entry.rfind(ProgressQuestIdDelim);
    // An entry without any "-" counts as having no step too, so "x" and "x-" both give -1.
    if (dash == std::string::npos || dash + 1 == entry.size()) return -1;
    std::string_view rest(entry.data() + dash + 1, entry.size() - dash - 1);
    // A step too large for an int also ends here as 0. No sign can occur, since the text starts
    // after the last "-".
    if (!IsInteger(rest)) return 0;
    int step = 0;
    std::from_chars(rest.data(), rest.data() + rest.size(), step);
    return step;
}

}  // namespace QuestIds

// ---- Rewards.

std::optional<std::string> QuestReward::DiceName() const {
    if (dice.Empty()) return std::nullopt;
    return dice.DiceName();
}

// Each reward is copied, so the result stays valid apart from the record, at the cost of one
// allocation per reward and call.
std::vector<std::shared_ptr<const IQuestReward>> QuestRewardGroup::Rewards() const {
    std::vector<std::shared_ptr<const IQuestReward>> result;
    result.reserve(rewards.size());
    for (const QuestReward& reward : rewards) result.push_back(std::make_shared<QuestReward>(reward));
    return result;
}

// ---- The bases.

void Quest::GetRewardGroups(std::vector<QuestRewardGroupPtr>& result) const {
    result.clear();
    // Going through GetRewardGroup gives each entry its index and lets an override of that method
    // take effect here.
    for (int i = 0; i < RewardGroupsCount(); ++i) result.push_back(GetRewardGroup(i));
}

// The id is ignored here; the types that hold sub-quests override this and return empty for an
// unknown sub id.
plat::Ref<IQuest> Quest::GetQuest(const std::string&) {
    return plat::Ref<IQuest>(this);
}

QuestRewardGroupPtr Quest::GetRewardGroup(int index) const {
    if (index < 0 || index >= RewardGroupsCount()) return nullptr;
    // Works on a copy because the index is written to it while the record itself stays const.
    auto group = std::make_shared<QuestRewardGroup>(rewardGroups[static_cast<std::size_t>(index)]);
    group->index = index;
    return group;
}

int Quest::SelectQuestReward() const {
    int count = RewardGroupsCount();
    // A single group needs no draw. Without groups the answer is 0 as well, and GetRewardGroup(0)
    // then returns null.
    if (count <= 1) return 0;
    // With three groups the result is 0, 1 or 2.
    return kestrel::util::GlobalRandom().Range(0, count);
}

std::string UniqueQuestContainer::QuestId() const {
    // The linked quest wins over the written id, so an id computed from the quest's fields is
    // followed.
    return quest ? quest->QuestId() : questId;
}

std::string UniqueQuest::GetRequiredQuestId(int index) const {
    if (index < 0 || index >= RequiredQuestCount()) return {};
    return requiredQuests[static_cast<std::size_t>(index)].QuestId();
}

// Compares the resolved ids, so a requirement matches whether it was given as a link or as an id.
bool UniqueQuest::Requires(const std::string& questId) const {
    for (const auto& container : requiredQuests)
        if (container.QuestId() == questId) return true;
    return false;
}

std::optional<std::string> UniqueQuest::RequiredDice() const {
    if (requiredDice.Empty()) return std::nullopt;
    return requiredDice.DiceName();
}

// ---- Sub-quests.

std::string SubQuest::QuestId() const {
    // Built on the first read and then kept: parent "x" and id "y" give "x/y". A later change of
    // the parent's id is not picked up until SetParent runs again.
    if (!completeId_) completeId_ = (parent_ ? parent_->QuestId() : std::string()) + IQuest::SubQuestDelim + id;
    return *completeId_;
}

// Unlike the getters that go through P(), this one answers with an empty id when there is no
// parent.
std::string SubQuest::BaseId() const {
    return parent_ ? parent_->QuestId() : std::string();
}

void SubQuest::SetParent(const plat::Ref<IQuest>& parent) {
    parent_ = parent;
    // Copied once, so later changes of the parent's flag do not reach the sub-quest, which keeps
    // its own.
    alwaysClaimable_ = parent ? parent->AlwaysClaimable() : false;
    // The cached id may hold the previous parent's id, or none, and has to be built anew.
    completeId_.reset();
}

// The forwarding getters below all pass here, so a forgotten SetParent raises an error that names
// the sub-quest instead of dereferencing null.
const IQuest& SubQuest::P() const {
    if (!parent_) throw std::logic_error("the sub-quest " + id + " is used before its parent is set");
    return *parent_;
}

// From here through ExclusiveQuests the parent is asked on each call, so its current values show
// through. References returned this way belong to the parent.
bool SubQuest::ProgressBar() const {
    return P().ProgressBar();
}
int SubQuest::RewardGroupsCount() const {
    return P().RewardGroupsCount();
}
void SubQuest::GetRewardGroups(std::vector<QuestRewardGroupPtr>& result) const {
    P().GetRewardGroups(result);
}
int SubQuest::Order() const {
    return P().Order();
}
const kestrel::io::PrefabHandle<>& SubQuest::ComponentHandle() const {
    return P().ComponentHandle();
}
const kestrel::io::PrefabHandle<>& SubQuest::MainMenuComponentHandle() const {
    return P().MainMenuComponentHandle();
}
const ToasterViewHandle& SubQuest::ToasterHandle() const {
    return P().ToasterHandle();
}
// The group carries the index it has in the parent's list, and an index outside that list gives
// null.
QuestRewardGroupPtr SubQuest::GetRewardGroup(int index) const {
    return P().GetRewardGroup(index);
}
int SubQuest::SelectQuestReward() const {
    return P().SelectQuestReward();
}
const kestrel::engine::OverridingInt& SubQuest::RequiredProgress() const {
    return P().RequiredProgress();
}
bool SubQuest::CompareByProgress() const {
    return P().CompareByProgress();
}
int SubQuest::InnerOrder() const {
    return P().InnerOrder();
}
bool SubQuest::SisterShardQuest() const {
    return P().SisterShardQuest();
}
const std::vector<std::string>& SubQuest::ExclusiveQuests() const {
    return P().ExclusiveQuests();
}

std::vector<QuestRewardGroupPtr> SubQuest::RewardGroups() const {
    std::vector<QuestRewardGroupPtr> groups;
    GetRewardGroups(groups);
    return groups;
}

// ---- The types.

bool TournamentQuest::Enabled() const {
    // The list in QuestFeature reads this when it is built, so a later change of the setting does
    // not add or drop the quest there.
    return GameSettings::Online && enabled;
}
bool TournamentTierQuest::Enabled() const {
    return GameSettings::Online && enabled;
}
bool WinTournamentQuest::Enabled() const {
    return GameSettings::Online && enabled;
}
bool FacebookVisitQuest::Enabled() const {
    return GameSettings::Facebook && enabled;
}
bool FacebookQuest::Enabled() const {
    return GameSettings::Facebook && enabled;
}
bool DiscordVisitQuest::Enabled() const {
    return !GameSettings::IsChina && enabled;
}

namespace {

// These letters become part of stored quest ids, so a changed letter cuts a quest off from its
// saved progress.
char ElementLetter(ElementType element) {
    switch (element) {
        case ElementType::Fire:
            return 'F';
        case ElementType::Water:
            return 'W';
        case ElementType::Earth:
            return 'E';
        case ElementType::Air:
            return 'A';
        case ElementType::Chaos:
            return 'C';
        case ElementType::NoElement:
            return 'N';
    }
    // Reached only by a value outside the enumeration.
    return 'N';
}

// The first character of a die's name; empty without a die.
std::string FirstLetter(const DiceHandle& dice) {
    std::string name = dice.Empty() ? std::string() : dice.DiceName();
    return name.empty() ? std::string() : name.substr(0, 1);
}

}  // namespace

std::string PlaySideMissionLevelQuest::QuestId() const {
    // Fire gives "plF". The std::string is needed because adding a char to a literal would move a
    // pointer. Two quests of the same element get the same id.
    return std::string("pl") + ElementLetter(element);
}

// The first sub-quest with that sub id is returned, and empty entries are skipped. The parent is
// not set here, so the caller has to see to it before using the result.
plat::Ref<IQuest> DefeatOccupantQuest::GetQuest(const std::string& subId) {
    for (auto& sub : subQuests)
        if (sub && sub->SubId() == subId) return plat::Ref<IQuest>(sub);
    return {};
}

plat::Ref<IQuest> PlayWithDiceQuest::GetQuest(const std::string& subId) {
    for (auto& sub : subQuests)
        if (sub && sub->SubId() == subId) return plat::Ref<IQuest>(sub);
    return {};
}

plat::Ref<IPlayWithDiceSubQuest> PlayWithDiceQuest::GetMatchingSubQuest(const plat::Ref<IQuest>& quest) {
    for (auto& sub : subQuests)
        if (sub && plat::Ref<IQuest>(sub) == quest) return plat::Ref<IPlayWithDiceSubQuest>(sub);
    return {};
}

bool PlayWithDiceSubQuest::IsMatchingDiceUsed(const std::vector<std::string>& selectedDice,
                                              const IAvailableDice*) const {
    // Without a named die nothing matches, whatever was selected.
    if (dice.Empty()) return false;
    std::string name = dice.DiceName();
    for (const auto& selected : selectedDice)
        if (selected == name) return true;
    return false;
}

// This quest acts as its own sub-quest, so the argument plays no part.
plat::Ref<IPlayWithDiceSubQuest> PlayWithSisterQuest::GetMatchingSubQuest(const plat::Ref<IQuest>&) {
    return plat::Ref<IPlayWithDiceSubQuest>(this);
}

bool PlayWithSisterQuest::IsMatchingDiceUsed(const std::vector<std::string>& selectedDice,
                                             const IAvailableDice* availableDice) const {
    // One selected die has to meet both conditions: a Fire die and a separate die of the required
    // name do not add up to a match. With neither condition set, any selected die will do, but an
    // empty selection still fails.
    for (const auto& selected : selectedDice) {
        if (element != ElementType::NoElement) {
            // The element can only be looked up through availableDice, so without it a quest that
            // asks for an element never matches.
            if (!availableDice || availableDice->Element(selected) != element) continue;
        }
        if (!dice.Empty() && dice.DiceName() != selected) continue;
        return true;
    }
    return false;
}

std::string DefeatMonstersProgressQuest::GetTitle(kestrel::ILangBase& lang) const {
    return lang.Get("DefeatEnemiesProgressQuestTitle");
}
std::string DefeatMonstersProgressQuest::GetDescription(kestrel::ILangBase& lang, int count) const {
    // The count fills the placeholder of the description; the title takes no argument.
    return lang.Get("DefeatEnemiesProgressQuest", {count});
}
std::string DefeatTrapsProgressQuest::GetTitle(kestrel::ILangBase& lang) const {
    return lang.Get("DestroyTrapsQuestTitle");
}
std::string DefeatTrapsProgressQuest::GetDescription(kestrel::ILangBase& lang, int count) const {
    return lang.Get("DestroyTrapsQuest", {count});
}

// Fire with level 12 gives "fa12". Chaos is "m" here but "C" in ElementLetter, so the two letter
// sets must not be swapped.
std::string CompleteSideMissionQuest::QuestId() const {
    char letter = 0;
    switch (sideMissionElement) {
        case ElementType::Fire:
            letter = 'f';
            break;
        case ElementType::Water:
            letter = 'w';
            break;
        case ElementType::Earth:
            letter = 'e';
            break;
        case ElementType::Air:
            letter = 'a';
            break;
        case ElementType::Chaos:
            letter = 'm';
            break;
        case ElementType::NoElement:
            // Throws instead of making up an id under which progress would be stored.
            throw std::logic_error("a side-mission quest without a side-mission element");
    }
    return std::string(1, letter) + "a" + std::to_string(completeLevel);
}

// The prefix keeps equal level numbers of different modes apart: level 25 is "rn25" in normal mode
// and "rh25" in hard mode.
std::string CompleteUniqueLevelQuest::QuestId() const {
    std::string mode;
    switch (completeLevel.mode) {
        case ProgressionMode::Normal:
            mode = "rn";
            break;
        case ProgressionMode::Hard:
            mode = "rh";
            break;
        case ProgressionMode::Tutorial:
            mode = "rt";
            break;
        default:
            throw std::logic_error("a level quest of an unknown progression mode");
    }
    return mode + std::to_string(completeLevel.level);
}

std::string UniqueDiceProgressQuest::QuestId() const {
    // A die starting with "B", level 5 and evolution 2 give "B5_2", and without a die it is "5_2".
    // Quests of this type need to differ in letter, level or evolution to keep separate progress.
    return FirstLetter(requiredDice) + std::to_string(requiredLevel) + "_" + std::to_string(requiredEvolution);
}

std::string UseSkillUniqueQuest::QuestId() const {
    // Only the die's first letter enters the id, and without a die it is just "us".
    return "us" + FirstLetter(requiredDice);
}

}  // namespace Harrowdel
