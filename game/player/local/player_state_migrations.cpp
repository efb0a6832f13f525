/*
 * Brings a stored player record up to the running version through a chain of steps, each tied to
 * one version. Registration binds the steps at once, but the shared list is filled only when the
 * start promise resolves. A run then picks the steps above the record's stored version and
 * executes them in list order; each one edits the record in place and stamps its own version on
 * it. Finishing drains the remaining steps and, for an update with the start resolved, stamps the
 * running version. Since the stamp rises along the way, a step that reads the client version sees
 * what the step before it left.
 */
#include "game/player/local/player_state_migrations.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "framework/backend/identity/server_time.h"
#include "framework/core/log.h"
#include "framework/util/time_values.h"
#include "game/localization/lang_base.h"
#include "game/player/local/local_device_data.h"
#include "game/player/player.h"
#include "game/player/version_notice_mark.h"
#include "game/quests/quest_service.h"
#include "platform/core/resolved_promise.h"
#include "platform/device/preferences.h"

namespace Harrowdel {

namespace {

using kestrel::util::DateTime;

AppVersion V(int major, int minor, int build) {
    return AppVersion{major, minor, build, -1};
}

// Every step of this edition's chain, in ascending order; each is one class so that it can be bound and injected.
template <int Major, int Minor, int Build>
class StepBase : public PlayerStateMigration {
  public:
    StepBase() : PlayerStateMigration(V(Major, Minor, Build)) {}
};

// Gives a die the same slot in the eight listed teams as it has in its current position. The slot
// is read once before the loop, so the writes cannot change the value being copied.
class PlayerStateMigrationTo_2_0_1 : public StepBase<2, 0, 1> {
  public:
    void Migrate() override {
        static constexpr DicePosition teams[] = {
            DicePosition::Tournament, DicePosition::TimeMachine, DicePosition::Fire,       DicePosition::Water,
            DicePosition::Earth,      DicePosition::Air,         DicePosition::Misfortune, DicePosition::Resource};
        for (const auto& die : Record().dice) {
            if (!die) continue;
            int slot = die->Position();
            for (DicePosition team : teams) die->SetPosition(team, slot);
        }
    }
};

class PlayerStateMigrationTo_2_3_0 : public StepBase<2, 3, 0> {
  public:
    void Migrate() override {
        int level = Record().playerLevel;
        // Only levels 13 to 19 gain experience, 50 more for each level: level 13 gets 600, level
        // 16 gets 750 and level 19 gets 900.
        if (level >= 13 && level <= 19) Record().experience += 600 + (level - 13) * 50;
    }
};

// Rewrites the three quest collections to newer key forms: claimed entries have their number
// lowered by one, and daily claims and most progress keys gain the suffix "/0". None of this can
// be repeated on the same record without shifting the keys again, so it relies on the version
// stamp to run once.
class PlayerStateMigrationTo_2_5_0 : public StepBase<2, 5, 0> {
  public:
    plat::InjectOptional<IQuestService> questService;

    void Migrate() override {
        auto& quests = Record().quests;
        std::vector<std::string> claimed;
        for (const std::string& entry : quests.Claimed) {
            auto dash = entry.find('-');
            if (dash == std::string::npos) {
                claimed.push_back(entry);  // no number to lower: kept as it was
                continue;
            }
            std::string number = entry.substr(dash + 1);
            // Only the text between the first and second dash is the number, and whatever follows
            // it is dropped: "abc-3-x" becomes "abc-2". With no second dash the rest of the entry
            // is taken.
            number = number.substr(0, number.find('-'));
            try {
                claimed.push_back(entry.substr(0, dash) + "-" + std::to_string(std::stoi(number) - 1));
            } catch (const std::exception&) {
                // Text that does not begin with a number, or a number too large for an int, makes
                // stoi throw; the entry is then kept unchanged.
                claimed.push_back(entry);
            }
        }
        quests.Claimed = std::move(claimed);
        for (std::string& entry : quests.DailyClaimed) entry += "/0";
        // A daily quest's progress key names its reward tier since this version: every key but a progress
        // quest's (unknown ids too) takes the first tier, in place and with its value.
        plat::OrderedMap<std::string, int> progress;
        for (const auto& [key, value] : quests.Progress) {
            plat::Ref<IQuest> quest = questService ? questService->GetQuest(key, true) : nullptr;
            progress[plat::Cast<IProgressQuest>(quest) ? key : key + "/0"] = value;
        }
        quests.Progress = std::move(progress);
    }
};

// Before 2.7.0 the recurring event's quests were named "rec" and the event's index in the rotation; they are named
// by the short key of the event's episode since. The record also starts counting the event's periods here.
class PlayerStateMigrationTo_2_7_0 : public StepBase<2, 7, 0> {
  public:
    plat::InjectOptional<IRecurringEventNames> recurringEvents;

    void Migrate() override {
        Player& player = Record();
        // Without the event names nothing is renamed and no period is set, yet Execute still
        // stamps 2.7.0, so the renaming is not tried again later.
        if (!recurringEvents) return;
        player.progression.RecurringEventPeriod = recurringEvents->CurrentPeriod();
        auto& quests = player.quests;
        // Only the first claimed entry that can be renamed and holds a dash is changed. It moves
        // to the end of the list, so its position is not kept, unlike that of a progress key
        // below.
        auto found = std::ranges::find_if(quests.Claimed, [this](const std::string& entry) {
            return !Renamed(entry).empty() && entry.find('-') != std::string::npos;
        });
        if (found != quests.Claimed.end()) {
            std::string renamed = Renamed(*found);
            quests.Claimed.erase(found);
            quests.Claimed.push_back(std::move(renamed));
        }
        for (const auto& [key, value] : quests.Progress) {
            std::string renamed = Renamed(key);
            if (renamed.empty()) continue;
            // Rebuilt in order so that the renamed key keeps its place.
            plat::OrderedMap<std::string, int> progress;
            for (const auto& [other, count] : quests.Progress) progress[other == key ? renamed : other] = count;
            // This assignment replaces the map being iterated and ends the life of key and value,
            // so the loop must be left at once. It also means that at most one progress key is
            // renamed.
            quests.Progress = std::move(progress);
            break;
        }
        auto& event = player.progression.RecurringEvent;
        if (event && !event->empty()) {
            std::string renamed = Renamed(*event);
            if (!renamed.empty()) event = renamed;
        }
    }

  private:
    // "rec" and an index of the rotation, then anything: the index becomes its event's episode key and the rest
    // stays. Empty for a name of another form or an index that the rotation does not hold (kept as it is).
    std::string Renamed(const std::string& name) const {
        if (!name.starts_with("rec")) return {};
        // The scan stops at position 12, which allows nine digits after "rec". The largest index,
        // 999999999, fits an int, so stoi below cannot overflow.
        std::size_t end = 3;
        while (end < name.size() && end < 12 && std::isdigit(static_cast<unsigned char>(name[end]))) ++end;
        if (end == 3) return {};
        // A tenth digit means the number was cut short, so the name is refused rather than read as
        // a different index.
        if (end < name.size() && std::isdigit(static_cast<unsigned char>(name[end]))) return {};
        std::string key = recurringEvents->EventEpisodeKey(std::stoi(name.substr(3, end - 3)));
        if (key.empty()) return {};
        return key + name.substr(end);
    }
};

// Sets the starting evo of unlocked dice from a fixed table by type. Locked dice and types that
// are not in the table keep the value they have.
class PlayerStateMigrationTo_2_7_5 : public StepBase<2, 7, 5> {
  public:
    void Migrate() override {
        static const std::map<std::string, int> table = {
            {"Cyclops", 1},    {"EvilEye", 1},    {"FireElemental", 1},  {"GiantToad", 1},
            {"GreenSlime", 1}, {"Griffin", 1},    {"Harpy", 2},          {"Hellhound", 1},
            {"Hydra", 2},      {"Imp", 2},        {"Knight", 1},         {"Mermaid", 1},
            {"Naga", 1},       {"Orc", 3},        {"Phoenix", 1},        {"RedDragon", 3},
            {"Salamander", 1}, {"SeaSerpent", 2}, {"SkeletonArcher", 1}, {"Spider", 1},
            {"Unicorn", 1},    {"Vampire", 2},    {"WindSpirit", 1},     {"Witch", 3},
            {"Wizard", 3},     {"Yeti", 3},
        };
        for (const auto& die : Record().dice) {
            if (!die || !die->Unlocked()) continue;
            auto found = table.find(die->Type());
            if (found != table.end()) die->SetStartEvo(found->second);
        }
    }
};

// Moves device settings out of the preferences into the local device record. Each old key is
// deleted as it is read, and a missing one yields the default given with it, so a device without
// the old keys ends up with defaults.
class PlayerStateMigrationTo_2_9_0 : public StepBase<2, 9, 0> {
  public:
    plat::Inject<ILocalDeviceData> localDeviceData;
    plat::InjectOptional<kestrel::ILangBase> lang;
    plat::InjectOptional<std::shared_ptr<plat::Preferences>> preferences;

    void Migrate() override {
        std::shared_ptr<plat::Preferences> prefs =
            preferences ? *preferences : std::make_shared<plat::Preferences>(plat::Preferences::DefaultFile());
        // Reads the value before deleting its key; the other way round would always give the
        // fallback.
        auto take = [&](const std::string& key, int fallback) {
            int value = prefs->GetInt(key, fallback);
            prefs->DeleteKey(key);
            return value;
        };
        std::string startLanguage =
            lang ? lang->GetLanguage(kestrel::SystemLanguage::ChineseSimplified) : GameSettings::StartLanguage;
        // The start language counts only when "Lang" was never stored.
        std::string language = prefs->GetString("Lang", startLanguage);
        prefs->DeleteKey("Lang");
        {
            // While the batch is open the setters below do not each rewrite the whole device file.
            // The inner block closes it before the preferences are saved, so the old keys are
            // given up last.
            auto batch = localDeviceData->ModifyInBatch();
            localDeviceData->SetLanguage(language);
            localDeviceData->SetSkipNotifications(take("SkipNotifications", 0) == 1);
            localDeviceData->SetLastViewedStoryEntry(take("LastViewedStory", -1));
            localDeviceData->SetLastViewedNoteEntry(take("LastViewedNote", -1));
            // The keys of slots 0 to 5 are removed whether or not they were seen; only a stored 1
            // marks the slot.
            for (int slot = 0; slot < 6; ++slot)
                if (take("HasSeenSlotUnlock_" + std::to_string(slot), 0) == 1)
                    localDeviceData->MarkDiceSlotUnlockAsSeen(slot);
            localDeviceData->SetShowDiceFaceInfo(take("FacesInfo", 0) == 1);
        }
        prefs->Save();
    }
};

class PlayerStateMigrationTo_3_0_1 : public StepBase<3, 0, 1> {
  public:
    void Migrate() override {
        if constexpr (GameSettings::IsChina && GameSettings::IsIOS) {
            // The stamp is still the stored one here, because the steps before this one leave at
            // most 2.9.0 and Execute writes 3.0.1 only after Migrate returns. In other builds the
            // step does nothing but raise the version.
            if (Record().clientVersion == V(3, 0, 0)) Record().wasAffectedBy300Issue = true;
        }
    }
};

class PlayerStateMigrationTo_3_1_0 : public StepBase<3, 1, 0> {
  public:
    void Migrate() override {
        Player& player = Record();
        if (player.offers.purchased.empty()) {
            player.spending.status =
                player.clientVersion >= V(3, 1, 0) ? PlayerSpendingStatus::NonSpender : PlayerSpendingStatus::Unknown;
        } else {
            // Any recorded offer purchase is enough to count as a spender, whatever it was.
            player.spending.status = PlayerSpendingStatus::Spender;
        }
        if constexpr (GameSettings::IsChina && GameSettings::IsAndroid) {
            auto& sets = player.offers.usedSets;
            auto found = std::ranges::find(sets, std::string("First Time Offer China Android"));
            // Only the first match is erased, and the erase is the last use of the iterator, which
            // it invalidates.
            if (found != sets.end()) sets.erase(found);
        }
    }
};

// Version 3.1.0 lost the booster's doubling for some days: the players who had bought it then get those days' calendar
// rewards again, walking back from the last slot they took, and the booster lengthened by the days left over.
class PlayerStateMigrationTo_3_1_2 : public StepBase<3, 1, 2> {
  public:
    plat::InjectOptional<kestrel::network::IServerTime> serverTime;
    plat::InjectOptional<IBoosterCompensation> booster;
    plat::InjectOptional<plat::Promise<plat::Ref<ICalendarFeature>>> calendarFeature;

    void Migrate() override {
        Player& player = Record();
        if (player.clientVersion < V(3, 1, 0) || !booster || !booster->Feature()) return;
        const Compensation310& comp = booster->Feature()->CompensationFor310Issue();
        if (!comp.compensateRewards && !comp.compensateDays) return;
        // Times are cut down to whole day numbers, so the hour of a purchase or a collection has
        // no effect on the count.
        auto day = [](const DateTime& date) { return date.ticks / DateTime::TicksPerDay; };
        const std::int64_t purchase = day(player.boosterPurchaseTime);
        const std::int64_t expiry = day(player.boosterExpireTime);
        const std::int64_t today = day(serverTime ? serverTime->CurrentTime() : kestrel::util::UtcNow());
        const std::int64_t collected = day(player.dailyReward.CollectedDate());
        if (expiry < day(comp.issueStart)) return;
        const std::int64_t from = std::max(day(comp.issueStart), purchase);
        // Both ends count. With the issue on days 100 to 110, a purchase on 103, expiry on 130,
        // today 120 and the last collection on 108, the span is 103 to 108, six days. A collection
        // before the start can make the count zero or negative, and then no reward is granted.
        const std::int64_t to = std::min({expiry, day(comp.issueEnd), today, collected});
        int days = static_cast<int>(to - from + 1);
        if (comp.compensateRewards) {
            try {
                // The count goes in by reference and drops by one for each reward granted, so the
                // extension below covers only the days left over: six days with four rewards
                // granted leave two. If an exception ends the walk early, the days already used
                // stay used and the extension still follows.
                GrantRewardsAgain(player, days);
            } catch (const std::exception& error) {
                kestrel::debug::Log::Exception(error);
            }
        }
        if (comp.compensateDays) booster->ExtendByDays(days + comp.extraDays);
    }

  private:
    // Walks back over the calendar's slots from the last one taken, wrapping to the last slot after the first; each
    // reward granted takes one of the days.
    void GrantRewardsAgain(Player& player, int& days) {
        // The step does not wait for the calendar. If it has not resolved yet, no reward is
        // granted and all the days remain for the booster's extension.
        if (!calendarFeature || !calendarFeature->IsResolved()) return;
        plat::Ref<ICalendarFeature> feature = std::get<0>(calendarFeature->Result());
        plat::Ref<ICalendar> calendar = feature ? feature->DefaultCalendar() : nullptr;
        if (!calendar) return;
        std::vector<IDailyReward*> rewards;
        calendar->GetRewards(rewards);
        // A copy, because names are taken off its end as shard rewards use them; the record's own
        // list must stay as it is.
        std::vector<std::string> names = player.dailyReward.Dice;
        int count = player.dailyReward.CollectedCount;
        if (count < 1 || days < 1) return;
        const int size = static_cast<int>(rewards.size());
        // The number of passes is fixed beforehand since days shrinks inside the loop; comparing
        // against days itself would end the walk about halfway. A slot that grants nothing still
        // uses up a pass but leaves its day for the extension.
        for (int pass = 0, passes = days; pass < passes && count > 0; ++pass) {
            const int index = count - 1;
            // The collected count can exceed the number of rewards; such a slot is passed over
            // instead of being read beyond the end.
            if (size >= count && rewards[static_cast<std::size_t>(index)]) {
                const IDailyReward& reward = *rewards[static_cast<std::size_t>(index)];
                if (reward.Type() != RewardType::Shard) {
                    Grant(player, reward.Type(), reward.Amount(), {});
                    --days;
                } else if (names.empty()) {
                    kestrel::debug::Log::WarningFormat(
                        "[PlayerStateMigrationTo_3_1_2] Would have compensated shards from day {}, but no dice name "
                        "was found.",
                        index);
                } else {
                    Grant(player, reward.Type(), reward.Amount(), names.back());
                    names.pop_back();
                    --days;
                }
            }
            // Steps to the slot before, wrapping from the first to the last: with seven rewards
            // and a count of 2, four passes visit indexes 1, 0, 6 and 5. An empty calendar can
            // make the count 0, which ends the loop.
            count = index == 0 ? size : index;
        }
    }

    // Adds the reward straight to the record's fields. The die name matters for shards only;
    // callers pass an empty one for the other types.
    static void Grant(Player& player, RewardType type, int amount, const std::string& dieName) {
        switch (type) {
            case RewardType::Energy:
                player.energy += amount;
                break;
            case RewardType::Gold:
                player.resources.SetGold(player.resources.Gold() + amount);
                break;
            case RewardType::Diamond:
                player.resources.SetDiamonds(player.resources.Diamonds() + amount);
                break;
            case RewardType::Shard:
                if (auto die = player.FindDice(dieName, false)) {
                    die->SetShards(die->Shards() + amount);
                } else {
                    kestrel::debug::Log::WarningFormat(
                        "[PlayerStateMigrationTo_3_1_2] Tried to compensate for {} shards of {}, but dice was not "
                        "found.",
                        amount, dieName);
                }
                break;
            case RewardType::Wyrdlot:
                player.freeGachaRolls += amount;
                break;
            default:
                // Experience, story pages and nothing count as granted and give nothing.
                break;
        }
    }
};

class PlayerStateMigrationTo_3_2_0 : public StepBase<3, 2, 0> {
  public:
    plat::InjectOptional<kestrel::network::IServerTime> serverTime;

    void Migrate() override {
        Player& player = Record();
        try {
            DateTime watched = kestrel::util::TimeUtil::UnixTimestampToDateTime(player.lastAdView);
            DateTime now = serverTime ? serverTime->CurrentTime() : kestrel::util::UtcNow();
            // A last watch at or after the present moment is replaced by the default time, so the
            // stored value never lies in the future. The same default is used below when the
            // timestamp cannot be converted.
            player.lastFortuneTellerAdWatch = watched.ticks < now.ticks ? watched : DateTime{};
        } catch (const std::exception& error) {
            kestrel::debug::Log::ErrorFormat("[PlayerStateMigrationTo_3_2_0] Migration failed (error: {})",
                                             error.what());
            player.lastFortuneTellerAdWatch = DateTime{};
        }
    }
};

class PlayerStateMigrationTo_4_0_0 : public StepBase<4, 0, 0> {
  public:
    void Migrate() override {
        Player& player = Record();
        // Read first, because the writes below replace the stored progress that this total comes
        // from.
        int normal = player.progression.GetTotalProgress(ProgressionMode::Normal);
        bool anyUnlocked = std::ranges::any_of(player.dice, [](const auto& die) { return die && die->Unlocked(); });
        // With no die unlocked there is nothing to carry over, so the progress is reset and
        // neither the tutorial progress nor the completed tutorial is written. Execute still
        // stamps the version after this early return.
        if (!anyUnlocked) {
            player.ResetProgress();
            return;
        }
        player.progression.SetProgress(ProgressionMode::Tutorial, 5);
        // A progress of 0 stores -1, which reads back as 0.
        player.progression.SetProgress(ProgressionMode::Normal, normal - 1);
        player.completedTutorials.push_back("NormalUnlockedTutorial");
    }
};

// Settles the spending status where it is still unknown: a record without purchases, created after
// the cut-off, becomes a non-spender. An older record stays unknown, as does one with purchases.
class PlayerStateMigrationTo_4_2_0 : public StepBase<4, 2, 0> {
  public:
    void Migrate() override {
        Player& player = Record();
        if (player.spending.status == PlayerSpendingStatus::Unknown && player.spending.purchases.empty() &&
            player.timeOfCreation.ticks > DateTime::FromCivil(2018, 9, 20).ticks)
            player.spending.status = PlayerSpendingStatus::NonSpender;
    }
};

class PlayerStateMigrationTo_5_0_0 : public StepBase<5, 0, 0> {
  public:
    void Migrate() override {
        // The bound is exclusive: a total of 129 changes nothing, 130 sets the query state.
        if (Record().progression.GetTotalProgress(ProgressionMode::Normal) > 129)
            Record().challengeModeState = ChallengeModeState::Query;
    }
};

class PlayerStateMigrationTo_5_1_0 : public StepBase<5, 1, 0> {
  public:
    void Migrate() override {
        Player& player = Record();
        // This comes before the level test, so a pending guild request is dropped for players of
        // every level.
        if (player.requestedGuild && !player.requestedGuild->empty()) player.requestedGuild.reset();
        if (player.playerLevel < 6) return;
        player.completedTutorials.push_back("TwoDiceSlotsTutorial");
        for (const auto& die : player.dice) {
            if (!die) continue;
            std::vector<int> positions = die->Positions();
            for (int& slot : positions)
                if (slot >= 1 && slot <= 4) slot = slot == 4 ? 1 : slot + 1;
            die->SetPositions(std::move(positions));
        }
    }
};

// Folds a locked die into the die that the lookup finds for the same type, then removes the locked
// entry. Level and shards are added together; a locked die without such a counterpart is left
// alone.
class PlayerStateMigrationTo_5_1_1 : public StepBase<5, 1, 1> {
  public:
    void Migrate() override {
        Player& player = Record();
        auto& dice = player.dice;
        // Walking from the end keeps the indexes still to be visited valid after an erase. The
        // test before the decrement also handles an empty list without wrapping the unsigned
        // index.
        for (std::size_t i = dice.size(); i-- > 0;) {
            const auto& die = dice[i];
            if (!die || die->Unlocked()) continue;
            std::shared_ptr<Dice> owned = player.FindDice(die->Type(), true);
            if (!owned) continue;
            // Only levels above the first are carried over: a locked die at level 4 adds 3, one at
            // level 1 or 0 adds nothing.
            owned->SetLevel(owned->Level() + std::max(0, die->Level() - 1));
            owned->SetShards(owned->Shards() + die->Shards());
            // The erase must come last, because die refers to this very element.
            dice.erase(dice.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
};

// Binds the steps as singletons right away and creates them only when the start promise resolves,
// so that what they inject can be bound in the meantime. The comma folds run from left to right,
// which makes the template arguments' order the list's order.
template <class... Steps>
void RegisterSteps(plat::InjectionBinder& binder, plat::Ref<PlayerStateMigrations> list,
                   plat::Ref<plat::Promise<>> startPromise) {
    (binder.Bind<Steps>().ToSingleton(), ...);
    // A plain pointer is captured, so the binder must still be alive when the promise resolves;
    // the list is kept alive by its reference.
    plat::InjectionBinder* from = &binder;
    startPromise->Then(list.Get(), [list, from] {
        list->startResolved = true;
        (list->steps.push_back(plat::Ref<PlayerStateMigration>(from->GetInstance<Steps>())), ...);
    });
}

}  // namespace

MigrationVersion ParseMigrationVersion(const std::string& text) {
    try {
        return AppVersion::Parse(text);
    } catch (const std::exception&) {
        // Text that does not parse becomes null, which VersionBelow ranks under every known
        // version.
        return std::nullopt;
    }
}

// Null ranks lowest: it is below any known version, nothing is below it, and two nulls are not
// below each other.
bool VersionBelow(const MigrationVersion& a, const MigrationVersion& b) {
    if (!b) return false;
    if (!a) return true;
    return *a < *b;
}

// Tests the record's present stamp rather than the stored version the run was chosen by, so a step
// cannot lower the version or repeat on a record that already has it.
bool PlayerStateMigration::DoExecute() const {
    return player && player->clientVersion < toVersion;
}

// The record is set before the test because DoExecute reads it. The stamp comes after Migrate, so
// an exception leaves the older version in place and the step is due again, on a record that may
// be partly changed. Steps are shared singletons, and the pointer to the record stays set
// afterwards.
void PlayerStateMigration::Execute(Player& record, const MigrationVersion& lastPlayedVersion, bool isAnUpdate) {
    player = &record;
    LastPlayedVersion = lastPlayedVersion;
    IsAnUpdate = isAnUpdate;
    if (!DoExecute()) return;
    Migrate();
    record.clientVersion = toVersion;
}

// The types must stay in ascending order, since the run keeps it and each step raises the stamp:
// with 5.1.0 listed before 5.0.0, the latter would find a newer stamp and be skipped.
void PlayerStateMigrations::Register(plat::InjectionBinder& binder, plat::Ref<PlayerStateMigrations> list,
                                     plat::Ref<plat::Promise<>> startPromise) {
    RegisterSteps<PlayerStateMigrationTo_2_0_1, PlayerStateMigrationTo_2_3_0, PlayerStateMigrationTo_2_5_0,
                  PlayerStateMigrationTo_2_7_0, PlayerStateMigrationTo_2_7_5, PlayerStateMigrationTo_2_9_0,
                  PlayerStateMigrationTo_3_0_1, PlayerStateMigrationTo_3_1_0, PlayerStateMigrationTo_3_1_2,
                  PlayerStateMigrationTo_3_2_0, PlayerStateMigrationTo_4_0_0, PlayerStateMigrationTo_4_2_0,
                  PlayerStateMigrationTo_5_0_0, PlayerStateMigrationTo_5_1_0, PlayerStateMigrationTo_5_1_1>(
        binder, std::move(list), std::move(startPromise));
}

// Keeps the stored version before any step raises it; the choice of steps, the update flag and the
// last played version handed to them all rest on it. A record at 4.5.0, for example, gets the
// steps to 5.0.0, 5.1.0 and 5.1.1.
PlayerStateMigrationRun::PlayerStateMigrationRun(Player& player,
                                                 const std::vector<plat::Ref<PlayerStateMigration>>& allSteps,
                                                 bool startResolved)
    : player(player), stored(player.clientVersion), startResolved(startResolved) {
    isAnUpdate = VersionBelow(stored, GameSettings::Version());
    for (const auto& step : allSteps)
        if (step && (step->AlwaysExecute() || VersionBelow(stored, step->Version()))) steps.push_back(step);
}

bool PlayerStateMigrationRun::ExecuteNext() {
    if (steps.empty()) return false;
    plat::Ref<PlayerStateMigration> step = steps.front();
    // Removed before it runs, so a step that throws is not met again by the next call of this run.
    steps.erase(steps.begin());
    step->Execute(player, stored, isAnUpdate);
    return true;
}

bool PlayerStateMigrationRun::Finish() {
    while (ExecuteNext()) {
    }
    // The step list is filled only once the start has resolved. Stamping the running version
    // before that would mark steps as done that never ran, and they would be passed over from then
    // on. True therefore means that the record now carries the running version.
    if (!isAnUpdate || !startResolved) return false;
    player.clientVersion = GameSettings::Version();
    // The update's notice waits from the save that stamps the record, so a start cut short after it still shows it.
    VersionNoticeMark::MarkDue(player, GameSettings::Version().ToString());
    return true;
}

// Applies nothing and answers with a promise that is already resolved, so a caller waiting on it
// goes on.
plat::Ref<plat::Promise<>> NoPlayerProgressCheats::ApplySelectedCheat() {
    return plat::ResolvedPromise();
}

}  // namespace Harrowdel
