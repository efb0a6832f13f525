#include "tools/drive/economy_runs.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <ostream>
#include <set>

#include "framework/backend/identity/server_time.h"
#include "framework/core/context_view.h"
#include "framework/engine/level_loader.h"
#include "framework/io/resource_manager.h"
#include "framework/util/random.h"
#include "game/app/app_root_context.h"
#include "game/app/meta/meta_startup.h"
#include "game/data/available_dice.h"
#include "game/data/board_records.h"
#include "game/data/dice_record.h"
#include "game/data/episode_list.h"
#include "game/data/feature_records.h"
#include "game/data/in_game_settings.h"
#include "game/data/level_parameters.h"
#include "game/data/meta_recorder.h"
#include "game/dice/dice_view.h"
#include "game/gacha/gacha_roll.h"
#include "game/gacha/gacha_service.h"
#include "game/level/core/level_ender.h"
#include "game/level/dialogs/level_end_dialogs.h"
#include "game/level/dialogs/level_up_dialog.h"
#include "game/meta/dice/info/dice_upgrade_rules.h"
#include "game/meta/dice/upgrade/dice_upgrade_service.h"
#include "game/meta/gacha/gacha_service_impl.h"
#include "game/player/experience.h"
#include "game/player/inventory.h"
#include "game/player/player.h"
#include "game/player/sync/resource_container.h"
#include "game/player/sync/syncable.h"
#include "game/tutorials/tutorial.h"
#include "platform/drive/driver.h"
#include "platform/drive/script.h"
#include "platform/host/host.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/selectable.h"
#include "tools/drive/level_play.h"

namespace Harrowdel::Drive {

namespace {

namespace Rules = DiceUpgradeRules;

template <typename T>
plat::Ref<T> Feature(plat::InjectionBinder& root) {
    auto promise = root.GetInstance<plat::Promise<plat::Ref<T>>>();
    if (!promise->IsResolved() || !std::get<0>(promise->Result())) return {};
    return std::get<0>(promise->Result());
}

// Everything the player has, as one line of the table reads it.
struct Wallet {
    int playerLevel = 1;
    int experience = 0;
    int energy = 0;
    int maxEnergy = 0;
    int gold = 0;
    int diamonds = 0;
    int shards = 0;
    int rolls = 0;
};

class EconomyRun {
  public:
    EconomyRun(plat::Host& host, plat::Driver& driver, std::ostream& out, const EconomyOptions& options)
        : host_(host), driver_(driver), out_(out), options_(options) {}

    int Run();

  private:
    plat::InjectionBinder& RootNow() { return Root(host_); }
    Player& Record() {
        auto synced = RootNow().TryGetInstance<kestrel::sync::ISyncable<Player>>();
        if (!synced || !synced->Data()) throw std::runtime_error("the game has no player record");
        return *synced->Data();
    }
    Wallet Count();
    std::string WalletText(const Wallet& before, const Wallet& after) const;
    // The virtual clock since the new record, and the part of it that was play.
    double Minutes() const { return (host_.Now() - start_) / 60.0; }
    double PlayMinutes() const { return Minutes() - waited_ / 60.0; }

    // Plays one game of the level from the map (or the first-time flow) back to it; the energy is paid first.
    GameOutcome PlayOnce(const PlayableLevel& level, const std::vector<Harrowdel::Dice>& team);
    // Waits on the map, the clock running on, until the energy pays this much; the seconds waited.
    double WaitForEnergy(int cost);
    // Touches the end dialogs (treasures, level-up claims, the scroll, a declined revive, the way out of a loss)
    // until the level scene has gone and a map or the first-time flow runs; false after a few minutes of it.
    bool LeaveLevel();
    // Once the map has run its start-up steps (the scene's services, the experience among them, are bound then).
    bool MapReady();
    void Settle(int frames) {
        for (int i = 0; i < frames; ++i) driver_.Frame();
    }
    // The diamonds a revive costs, and whether the player can pay one now.
    int RevivePrice();
    bool CanRevive() { return options_.revives && RevivePrice() > 0 && Record().resources.Diamonds() >= RevivePrice(); }
    // Counts the diamonds that came in since the last look.
    void NoteDiamonds();
    // Spends what the player has on the dice and the Wyrdlot, as a player between two levels would.
    void Improve();
    void RollWyrdlot();
    void UpgradeDice();
    // The strongest owned dice in the open slots, written into the record as the pre-level dialog writes a team.
    std::vector<Harrowdel::Dice> ChooseTeam();
    std::string TeamText(const std::vector<Harrowdel::Dice>& team) const;
    void Save();
    void Reseed(std::uint64_t salt) const {
        const std::uint64_t seed = options_.seed * salt + static_cast<std::uint64_t>(games_);
        kestrel::util::GlobalRandom().Seed(seed);
        kestrel::util::SetRunSeed(seed);
    }

    plat::Host& host_;
    plat::Driver& driver_;
    std::ostream& out_;
    EconomyOptions options_;
    double start_ = 0.0;
    double waited_ = 0.0;
    int waits_ = 0;
    double longestWait_ = 0.0;
    std::optional<double> ranOutAt_;  // minutes of play at the first wait for energy
    int games_ = 0;
    int fails_ = 0;
    int upgrades_ = 0;
    int wyrdlotRolls_ = 0;
    int paidRolls_ = 0;
    int revives_ = 0;
    int lastDiamonds_ = 0;
    int diamondsEarned_ = 0;
    int diamondsSpent_ = 0;
    bool broken_ = false;
};

Wallet EconomyRun::Count() {
    Player& record = Record();
    Wallet wallet;
    wallet.playerLevel = record.playerLevel;
    wallet.experience = record.experience;
    wallet.energy = record.energy;
    if (auto levels = Feature<IPlayerLevelsFeature>(RootNow())) wallet.maxEnergy = record.GetMaxEnergy(*levels);
    wallet.gold = record.resources.Gold();
    wallet.diamonds = record.resources.Diamonds();
    for (const auto& die : record.dice)
        if (die) wallet.shards += die->Shards();
    wallet.rolls = record.freeGachaRolls;
    return wallet;
}

std::string EconomyRun::WalletText(const Wallet& before, const Wallet& after) const {
    return fmt::format("energy {}->{}/{}, player level {} ({} xp), gold {}, diamonds {}, shards {}, free rolls {}",
                       before.energy, after.energy, after.maxEnergy, after.playerLevel, after.experience, after.gold,
                       after.diamonds, after.shards, after.rolls);
}

std::string EconomyRun::TeamText(const std::vector<Harrowdel::Dice>& team) const {
    std::string text;
    for (const auto& die : team)
        text += fmt::format("{}{}:{}:{}", text.empty() ? "" : "+", die.Type(), die.Evolution(), die.Level());
    return text;
}

void EconomyRun::Save() {
    auto synced = RootNow().TryGetInstance<kestrel::sync::ISyncable<Player>>();
    if (!synced) return;
    bool saved = false;
    auto watcher = plat::GameObject::Create("EconomySaveWatcher");
    synced->SaveNow(nullptr)->Then(watcher.Get(), [&saved] { saved = true; });
    for (int frame = 0; frame < 60 * 60 && !saved; ++frame) driver_.Frame();
    watcher->Destroy();
}

bool EconomyRun::LeaveLevel() {
    plat::SceneManager& scenes = host_.Engine().Scenes();
    // A button counts once the player can see it: the fail dialog turns its buttons on while it is still opening
    // (its content scaled to nothing until the save it waits on answers), and a touch there reaches nothing.
    auto pressable = [this](const plat::Ref<plat::Button>& button) {
        return button && button->Interactable() && button->GameObject().ActiveInHierarchy() &&
               driver_.Lookup().Place(button->GameObject());
    };
    auto tap = [this](const plat::Button& button) {
        driver_.Run(plat::ParseScript("tap \"" + button.GameObject().Path() + "\"").front());
    };
    for (int frame = 0; frame < 60 * 60 * 5; ++frame) {
        driver_.Frame();
        const bool away = !LevelContextNow(host_) && !scenes.IsLoaded("LoadingScreen") &&
                          (scenes.IsLoaded("Meta") || scenes.IsLoaded("FirstTimeFlow"));
        if (away) return true;
        if (frame % 20 != 0) continue;
        if (TapStageWin(host_, driver_) || DeclineRevive(host_, driver_)) continue;
        auto fail = scenes.FindFirst<LevelFailDialog>();
        if (!fail || !fail->GameObject().ActiveInHierarchy()) continue;
        // The one treasure a lost level leaves is taken before the way out shows.
        bool took = false;
        if (fail->treasureRoot)
            for (auto* child : fail->treasureRoot->Transform().Children())
                if (auto button = child->GameObject().GetComponent<plat::Button>(); pressable(button)) {
                    tap(*button);
                    took = true;
                    break;
                }
        if (!took && pressable(fail->Exit())) tap(*fail->Exit());
    }
    return false;
}

bool EconomyRun::MapReady() {
    plat::SceneManager& scenes = host_.Engine().Scenes();
    for (int frame = 0; frame < 60 * 20; ++frame) {
        if (!scenes.IsLoaded("Meta")) return false;
        auto context = kestrel::context::GameContextView::ActiveSceneContext();
        auto startup = context ? context->Injection().TryGetInstance<IMetaStartup>() : plat::Ref<IMetaStartup>();
        if (startup && startup->Completed()->IsResolved()) return true;
        driver_.Frame();
    }
    return false;
}

double EconomyRun::WaitForEnergy(int cost) {
    double waited = 0.0;
    auto levels = Feature<IPlayerLevelsFeature>(RootNow());
    auto time = RootNow().TryGetInstance<kestrel::network::IServerTime>();
    for (int round = 0; round < 50 && Record().energy < cost; ++round) {
        Player& record = Record();
        const int interval = levels ? levels->GetLevel(record.playerLevel).EnergyRefreshSpeed() : 300;
        const double sinceStamp =
            time ? double(time->CurrentMillis() - static_cast<std::int64_t>(record.lastEnergyUpdate.value)) / 1000.0
                 : 0.0;
        // Until the refills cover the price, and a second more for the bar's countdown to pay them out.
        double seconds = double(cost - record.energy) * interval - std::clamp(sinceStamp, 0.0, double(interval)) + 1.0;
        seconds = std::max(seconds, 1.0);
        host_.AdvanceClock(seconds);
        // A running countdown moves by frames, which a jump of the clock does not give it; the map's energy bar
        // pays what the clock has refilled whenever the energy is said to have changed, as a reward or the shop
        // says it.
        if (auto context = kestrel::context::GameContextView::ActiveSceneContext())
            if (auto changed = context->Injection().TryGetInstance<EnergyChangedSignal>())
                changed->Dispatch(record.energy);
        Settle(60);
        waited += seconds + 1.0;
    }
    return waited;
}

GameOutcome EconomyRun::PlayOnce(const PlayableLevel& playable, const std::vector<Harrowdel::Dice>& team) {
    plat::InjectionBinder& root = RootNow();
    auto meta = root.GetInstance<IMetaRecorder>();
    const LevelType type = playable.episode->TutorialEpisode() ? LevelType::Tutorial : LevelType::Sagamap;
    plat::Ref<LevelParameters> parameters;
    if (!team.empty()) {
        parameters = plat::New<LevelParameters>(plat::Ref<ILevelChallenge>(plat::New<DefaultChallenge>(false)), 1.0f,
                                                true, std::nullopt, std::nullopt);
        parameters->SetDice(team);
    }
    Record().progression.SetMode(playable.mode, true);
    // The episode's price, as the map asks it.
    meta->SelectLevel(type, playable.level, parameters, -1, playable.episode);
    // The price the start button shows, paid as it pays it.
    if (const int cost = meta->LevelEnergyCost(); cost > 0) {
        auto inventory = root.GetInstance<IInventoryController>();
        if (!inventory->ConsumeEnergy(cost, ResourceSink::PLAY)) {
            GameOutcome unpaid;
            unpaid.result = fmt::format("could not pay {} energy with {}", cost, inventory->GetEnergy());
            return unpaid;
        }
    }
    meta->SetIsEnteringLevel(true);
    // The game draws from the seed and its number alone, however long the loads waited on the server.
    Reseed(1000003u);
    plat::Ref<kestrel::context::SceneContext> previous = LevelContextNow(host_);
    root.GetInstance<kestrel::engine::IEngineLevelLoader>()->Load("LoadingScreen", false);
    NoteDiamonds();
    GameOutcome outcome =
        PlayToEnd(host_, driver_, root, options_.stallFrames, previous, [this] { return CanRevive(); });
    revives_ += outcome.revives;
    if ((outcome.result == "win" || outcome.result == "loss") && !LeaveLevel())
        outcome.result = "did not get back to the map from the " + outcome.result;
    return outcome;
}

int EconomyRun::RevivePrice() {
    auto prices = Feature<IResourcePriceSettings>(RootNow());
    return prices ? prices->RevivePrice() : 0;
}

void EconomyRun::NoteDiamonds() {
    const int now = Record().resources.Diamonds();
    if (now > lastDiamonds_) diamondsEarned_ += now - lastDiamonds_;
    if (now < lastDiamonds_) diamondsSpent_ += lastDiamonds_ - now;
    lastDiamonds_ = now;
}

void EconomyRun::RollWyrdlot() {
    plat::InjectionBinder& root = RootNow();
    auto gacha = root.TryGetInstance<IGachaService>();
    if (!gacha || !gacha->Ready()->IsResolved()) return;
    // The Wyrdlot's screen hands the map's experience to the service, which the rolls' bonus experience goes to.
    if (auto service = plat::Cast<GachaService>(gacha))
        if (auto context = kestrel::context::GameContextView::ActiveSceneContext())
            if (auto experience = context->Injection().TryGetInstance<IExperience>())
                service->UseExperience(experience);
    for (int roll = 0; roll < 20; ++roll) {
        const bool free = gacha->FreeRolls() > 0;
        // Diamonds go on a roll only beyond the price of one revive, which this player keeps for a hard fight.
        const int reserve = options_.revives ? RevivePrice() : 0;
        if (!free && Record().resources.Diamonds() < gacha->PriceToRoll() + reserve) return;
        if (!gacha->CanGacha()) return;
        std::shared_ptr<GachaRollInfo> info = gacha->GenerateRoll(8);
        if (!info || info->AllChoices().empty() || !gacha->Hunt(*info)) return;
        ++wyrdlotRolls_;
        paidRolls_ += !free;
        Settle(2);
    }
}

void EconomyRun::UpgradeDice() {
    plat::InjectionBinder& root = RootNow();
    auto catalogue = root.TryGetInstance<IAvailableDice>();
    auto inventory = root.TryGetInstance<IInventoryController>();
    auto context = kestrel::context::GameContextView::ActiveSceneContext();
    auto resources = context ? context->Injection().TryGetInstance<kestrel::io::IResourceManager>()
                             : plat::Ref<kestrel::io::IResourceManager>();
    auto diceFeature = Feature<IDiceFeature>(root);
    if (!catalogue || !inventory || !resources) return;
    Player& record = Record();
    // The team first, the weakest of it first, so that gold goes where it is played.
    std::vector<std::shared_ptr<Harrowdel::Dice>> owned;
    for (const auto& die : record.dice)
        if (die) owned.push_back(die);
    std::sort(owned.begin(), owned.end(), [](const auto& a, const auto& b) {
        if (a->Selected() != b->Selected()) return a->Selected();
        if (a->Level() != b->Level()) return a->Level() < b->Level();
        return a->Type() < b->Type();
    });
    for (const auto& die : owned) {
        const DiceHandle* found = catalogue->Find(die->Type());
        if (!found || found->Empty()) continue;
        DiceHandle handle = *found;
        if (!handle.Loaded()) resources->LoadPrefab(handle);
        plat::Ref<plat::GameObject> object = handle.Loaded() ? handle.PrototypeObject() : plat::Ref<plat::GameObject>();
        plat::Ref<IDiceView> view = object ? object->GetComponent<IDiceView>() : plat::Ref<IDiceView>();
        if (!view) continue;
        // The rules work on a view that shows the record, as the die's card does; the template is put back after.
        const int viewLevel = view->Level();
        const int viewEvolution = view->Evolution();
        for (int step = 0; step < 40; ++step) {
            if (DiceUpgradeService::CanSummon(record, *catalogue, die->Type())) {
                const int gold = diceFeature ? diceFeature->GetCraftingCost(view->StartEvolution()) : 0;
                if (!inventory->Consume(GameResources(gold, 0), ResourceSink::CRAFT, die)) break;
                Rules::ApplyCraft(*die, *view);
                ++upgrades_;
                continue;
            }
            if (!die->Unlocked()) break;
            view->SetLevel(die->Level());
            view->SetEvolution(std::max(die->Evolution(), view->StartEvolution()));
            if (DiceUpgradeService::CanEvolve(record, die->Type(), *view)) {
                if (!Rules::Evolve(*die, *view)) break;
            } else if (DiceUpgradeService::CanLevelUpWithShards(record, die->Type(), *view)) {
                if (!Rules::LevelUpWithShards(*die, *view)) break;
            } else if (die->Selected() && DiceUpgradeService::CanLevelUpWithGold(record, die->Type(), *view)) {
                const DiceLevel* next = Rules::NextLevel(*view);
                if (!next || !inventory->Consume(GameResources(next->GoldCost(), 0), ResourceSink::LEVELUP, die)) break;
                Rules::ApplyLevelUp(*die, *view);
            } else {
                break;
            }
            ++upgrades_;
        }
        view->SetLevel(viewLevel);
        view->SetEvolution(viewEvolution);
    }
}

std::vector<Harrowdel::Dice> EconomyRun::ChooseTeam() {
    Player& record = Record();
    auto levels = Feature<IPlayerLevelsFeature>(RootNow());
    const int slots = levels ? levels->GetLevel(record.playerLevel).DiceSlots() : 3;
    std::vector<std::shared_ptr<Harrowdel::Dice>> owned;
    record.GetUnlockedDice(owned);
    // Stronger first; among equals the dice already in the team keep their places.
    std::sort(owned.begin(), owned.end(), [](const auto& a, const auto& b) {
        const int strengthA = a->Evolution() * 100 + a->Level();
        const int strengthB = b->Evolution() * 100 + b->Level();
        if (strengthA != strengthB) return strengthA > strengthB;
        if (a->Selected() != b->Selected()) return a->Selected();
        if (a->Position() != b->Position()) return a->Position() < b->Position();
        return a->Type() < b->Type();
    });
    if (owned.size() > static_cast<std::size_t>(slots)) owned.resize(static_cast<std::size_t>(slots));
    // The places the team held stay; newcomers take the free ones.
    std::set<int> taken;
    for (const auto& die : owned)
        if (die->Selected() && die->Position() < slots) taken.insert(die->Position());
    std::vector<std::shared_ptr<Harrowdel::Dice>> all;
    record.GetUnlockedDice(all);
    for (const auto& die : all)
        if (std::find(owned.begin(), owned.end(), die) == owned.end()) die->UnSelect(DicePosition::SagaMap);
    int free = 0;
    for (const auto& die : owned) {
        if (die->Selected() && die->Position() < slots) continue;
        while (taken.count(free)) ++free;
        die->SetPosition(free);
        taken.insert(free);
    }
    std::vector<Harrowdel::Dice> team;
    for (const auto& die : owned) team.emplace_back(die->Type(), die->Level(), die->Evolution(), die->Position());
    std::sort(team.begin(), team.end(), [](const auto& a, const auto& b) { return a.Position() < b.Position(); });
    return team;
}

void EconomyRun::Improve() {
    if (!options_.upgrades || !MapReady()) return;
    NoteDiamonds();
    Reseed(7919u);
    RollWyrdlot();
    ChooseTeam();
    UpgradeDice();
    Save();
}

int EconomyRun::Run() {
    host_.SetDrawing(false);
    if (!EnterGame(host_, driver_, out_)) return 1;
    start_ = host_.Now();
    lastDiamonds_ = Record().resources.Diamonds();
    std::vector<PlayableLevel> tutorials;
    std::vector<PlayableLevel> normal;
    for (PlayableLevel& level : MatchingLevels(RootNow(), "*")) {
        if (level.mode == ProgressionMode::Tutorial) tutorials.push_back(level);
        if (level.mode == ProgressionMode::Normal) normal.push_back(level);
    }
    const std::size_t target =
        options_.levels > 0 ? std::min<std::size_t>(normal.size(), std::size_t(options_.levels)) : normal.size();
    out_ << fmt::format("economy: {} tutorials, then {} of the {} normal levels\n", tutorials.size(), target,
                        normal.size());

    auto report = [&](const PlayableLevel& level, int attempt, const GameOutcome& outcome, double at, double wait,
                      const Wallet& before, const std::vector<Harrowdel::Dice>& team) {
        const Wallet after = Count();
        out_ << fmt::format("{} try {}: {}, {} turns, at {:.1f} min (play {:.1f}), waited {:.1f} min, {}, team {}\n",
                            level.name, attempt, outcome.result, outcome.turns, at, at - waited_ / 60.0, wait / 60.0,
                            WalletText(before, after), TeamText(team));
        if (!outcome.board.empty()) out_ << outcome.board;
    };

    // The first-time flow's levels, each with the team it gives; a lost one is played again.
    for (const PlayableLevel& level : tutorials) {
        for (int attempt = 1; attempt <= options_.attempts && !broken_; ++attempt) {
            const int errorsBefore = driver_.ErrorsLogged();
            const Wallet before = Count();
            const double at = Minutes();
            GameOutcome outcome = PlayOnce(level, {});
            ++games_;
            report(level, attempt, outcome, at, 0.0, before, {});
            if (driver_.ErrorsLogged() != errorsBefore || (outcome.result != "win" && outcome.result != "loss"))
                broken_ = true;
            if (outcome.result == "win") break;
            ++fails_;
        }
    }

    // The map's lessons wait for touches on the screens they point at, which this player does not make: they count
    // as read, and the player does what they teach (rolls, upgrades, the next level) itself.
    if (!broken_) {
        auto feature = RootNow().GetInstance<plat::Promise<plat::Ref<ITutorialsFeature>>>();
        if (feature->IsResolved() && std::get<0>(feature->Result()))
            if (auto catalogue = plat::Cast<IAvailableTutorials>(std::get<0>(feature->Result())->Tutorials())) {
                std::vector<plat::Ref<ITutorial>> lessons;
                catalogue->GetMetaTutorials(lessons);
                Player& record = Record();
                for (const auto& lesson : lessons)
                    if (lesson && !record.IsTutorialCompleted(lesson->TutorialName()))
                        record.completedTutorials.push_back(lesson->TutorialName());
                Save();
            }
    }

    std::size_t reached = 0;
    while (!broken_ && reached < target) {
        const int won = Record().progression.GetTotalProgress(ProgressionMode::Normal);
        if (won >= static_cast<int>(normal.size())) break;
        const PlayableLevel& level = normal[static_cast<std::size_t>(won)];
        bool cleared = false;
        for (int attempt = 1; attempt <= options_.attempts && !cleared && !broken_; ++attempt) {
            Improve();
            std::vector<Harrowdel::Dice> team = ChooseTeam();
            const Wallet before = Count();
            RootNow().GetInstance<IMetaRecorder>()->SelectLevel(LevelType::Sagamap, level.level, nullptr, -1,
                                                                level.episode);
            const int cost = RootNow().GetInstance<IMetaRecorder>()->LevelEnergyCost();
            double wait = 0.0;
            if (Record().energy < cost) {
                if (!ranOutAt_) ranOutAt_ = PlayMinutes();
                wait = WaitForEnergy(cost);
                waited_ += wait;
                ++waits_;
                longestWait_ = std::max(longestWait_, wait);
            }
            const Wallet paid = Count();
            const double at = Minutes();
            const int errorsBefore = driver_.ErrorsLogged();
            GameOutcome outcome = PlayOnce(level, team);
            ++games_;
            report(level, attempt, outcome, at, wait, wait > 0 ? before : paid, team);
            if (driver_.ErrorsLogged() != errorsBefore || (outcome.result != "win" && outcome.result != "loss")) {
                broken_ = true;
                break;
            }
            if (outcome.result == "loss") ++fails_;
            cleared = Record().progression.GetTotalProgress(ProgressionMode::Normal) > won;
            if (outcome.result == "win" && !cleared) {
                out_ << level.name << ": won, but the map did not move on\n";
                broken_ = true;
            }
        }
        if (!cleared) break;
        reached = static_cast<std::size_t>(Record().progression.GetTotalProgress(ProgressionMode::Normal));
    }

    NoteDiamonds();
    const Wallet end = Count();
    const bool allWon = reached >= target;
    const bool energyKept = !ranOutAt_ || *ranOutAt_ >= options_.energyMinutes;
    // A touch that found nothing to press is the run's own fault, and would hide a screen that stopped answering.
    // A run that played no game measured nothing.
    const bool ok =
        games_ > 0 && allWon && !broken_ && energyKept && driver_.ErrorsLogged() == 0 && driver_.Failures() == 0;
    out_ << fmt::format(
        "economy: {}, reached level {} of {}{}, {:.1f} min in all ({:.1f} played, {:.1f} waited in {} waits, the "
        "longest {:.1f}), energy first ran short {}, {} games, {} lost, {} revives, {} dice upgrades, {} Wyrdlot "
        "rolls ({} for diamonds), diamonds {} earned and {} spent, end player level {}, gold {}, diamonds {}, shards "
        "{}, {} errors logged, {} touches that found nothing\n",
        ok ? "ok" : "FAILED", reached, target, allWon ? "" : " (not all won)", Minutes(), PlayMinutes(), waited_ / 60.0,
        waits_, longestWait_ / 60.0,
        ranOutAt_ ? fmt::format("after {:.1f} min of play", *ranOutAt_) : std::string("never"), games_, fails_,
        revives_, upgrades_, wyrdlotRolls_, paidRolls_, diamondsEarned_, diamondsSpent_, end.playerLevel, end.gold,
        end.diamonds, end.shards, driver_.ErrorsLogged(), driver_.Failures());
    return ok ? 0 : 1;
}

}  // namespace

int Economy(plat::Host& host, plat::Driver& driver, const plat::AssetDatabase&, std::ostream& out,
            const EconomyOptions& options) {
    EconomyRun run(host, driver, out, options);
    return run.Run();
}

}  // namespace Harrowdel::Drive
