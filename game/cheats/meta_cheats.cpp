/*
 * Replaces the mediators of seven views with derived ones that add a cheat menu on a long press.
 * The scene extension at the top makes the bindings, and each mediator runs its base registration
 * before it attaches the gesture. A press builds a fresh list of items and dispatches it with a
 * title to the cheat dialog. The item actions run later, change the player's record, a service or
 * the experience directly, and then refresh views or signal the change where needed. The
 * experience bar and the profile button share one template, which reaches the experience, the
 * record and the bar through small hooks that the two mediators fill in differently.
 */
#include "game/cheats/meta_cheats.h"

#include <algorithm>

#include "framework/backend/identity/server_time.h"
#include "framework/core/context_view.h"
#include "framework/engine/ui_toggler.h"
#include "game/app/app_resume_controller.h"
#include "game/app/app_root_context.h"
#include "game/app/bind_keys.h"
#include "game/app/scene_context.h"
#include "game/app/scene_extensions.h"
#include "game/data/available_dice.h"
#include "game/data/dice_progression.h"
#include "game/data/episode_list.h"
#include "game/data/meta_recorder.h"
#include "game/dialogs/dialog_binder.h"
#include "game/dice/dice_view.h"
#include "game/player/experience.h"
#include "game/quests/quest_service.h"
#include "game/timed/side_missions/side_missions_service.h"
#include "game/tutorials/tutorial.h"
#include "platform/core/codec.h"
#include "platform/core/reflect.h"
#include "platform/doc/asset_database.h"
#include "platform/doc/json.h"

namespace Harrowdel::Cheat {

PLAT_REGISTER(GachaButtonCheatMediator, GachaButtonMediator);
PLAT_REGISTER(EnergyContainerCheatMediator, EnergyContainerMediator);
PLAT_REGISTER(XpContainerCheatMediator, XpContainerMediator);
PLAT_REGISTER(PlayerProfileButtonCheatMediator, PlayerProfileButtonMediator);
PLAT_REGISTER(JournalButtonCheatMediator, JournalButtonMediator);
PLAT_REGISTER(CalendarButtonCheatMediator, CalendarButtonMediator);
PLAT_REGISTER(DiceInfoDialogCheatMediator, DiceInfoDialogMediator);

namespace {

// Each view here is bound to a mediator derived from its normal one, so the view keeps its usual
// behaviour and gains the menu. A new cheat mediator needs a binding here as well as its
// registration above.
void BindRecordCheats(AbstractSceneContext& context, DialogBinder&) {
    kestrel::context::GameContext& game = context;
    game.Mediation().Bind<GachaButton>().To<GachaButtonCheatMediator>();
    game.Mediation().Bind<EnergyContainer>().To<EnergyContainerCheatMediator>();
    game.Mediation().Bind<XpContainer>().To<XpContainerCheatMediator>();
    game.Mediation().Bind<PlayerProfileButton>().To<PlayerProfileButtonCheatMediator>();
    game.Mediation().Bind<JournalButton>().To<JournalButtonCheatMediator>();
    game.Mediation().Bind<CalendarButton>().To<CalendarButtonCheatMediator>();
    game.Mediation().Bind<DiceInfoDialog>().To<DiceInfoDialogCheatMediator>();
    // The tournament piece's score menu and the lobby's leaderboard menus are bound with the tournament's cheats.
}

// Constructed during static initialization, which is what hooks the bindings in; nothing in this
// code calls BindRecordCheats directly.
SceneExtensionRegistrar recordCheats("Meta", &BindRecordCheats);

}  // namespace

// The base registration comes first so that the normal button is set up before the gesture is
// added. GetOrAddComponent reuses a toggler already on the object instead of adding a second one.
void GachaButtonCheatMediator::OnRegister() {
    GachaButtonMediator::OnRegister();
    auto toggler = view->GameObject().GetOrAddComponent<Harrowdel::UIToggler>();
    toggler->AddLongPressListener(this, &GachaButtonCheatMediator::OpenMenu, 0.5f);
}

// The count is held at zero or above: with no rolls left, -1 leaves 0. The indicator is updated
// last, so it is drawn from the changed record.
void GachaButtonCheatMediator::AddFreeRolls(int amount) {
    auto& record = *Player->Data();
    record.freeGachaRolls = std::max(0, record.freeGachaRolls + amount);
    Player->Save(nullptr);
    UpdateIndicator();
}

void GachaButtonCheatMediator::OpenMenu() {
    CheatList items;
    // The parameter type is written Cheat::CheatDialog because the member CheatDialog, the signal,
    // hides the type's plain name inside the class.
    items.push_back(NumberButtons<int>(
        "Free Rolls", {-1, 1}, [this](int amount, Cheat::CheatDialog&) { AddFreeRolls(amount); }, false));
    CheatDialog->Dispatch("Gacha", std::move(items), {});
}

void EnergyContainerCheatMediator::OnRegister() {
    EnergyContainerMediator::OnRegister();
    auto toggler = view->GameObject().GetOrAddComponent<Harrowdel::UIToggler>();
    toggler->AddLongPressListener(this, &EnergyContainerCheatMediator::OpenMenu, 0.5f);
}

// Tells listeners the energy now in the record, so call it after the record has been changed.
// Without a signal it does nothing.
void EnergyContainerCheatMediator::Changed() {
    if (EnergyChanged) EnergyChanged->Dispatch(PlayerRecord->Data()->energy);
}

// Adds or takes energy with a floor of zero and no upper limit: 9999 on top of 20 gives 10019.
// Unlike the actions that use Save, this one goes through SaveNow.
void EnergyContainerCheatMediator::AddEnergy(int amount) {
    auto& record = *PlayerRecord->Data();
    // Must be read before the energy changes. With a maximum of 30, going from 30 to 20 stamps the
    // update time with now, so the refill counts from this moment and not from an older stamp;
    // going from 20 to 19 leaves the running refill alone. Without the level data the energy
    // counts as not full and the stamp stays.
    const bool wasFull = PlayerLevels && record.energy >= record.GetMaxEnergy(*PlayerLevels);
    record.energy = std::max(0, record.energy + amount);
    if (wasFull && ServerTime) record.lastEnergyUpdate = ServerTime->CurrentMillis();
    PlayerRecord->SaveNow(nullptr);
    Changed();
}

// Shifts the stamp that the refill is counted from, leaving the energy itself as it is. Seconds
// become milliseconds in 64 bits: -60 moves the stamp 60000 ms back, as if a minute more had
// passed. The view is refreshed only once the save has ended.
void EnergyContainerCheatMediator::MoveRefill(int seconds) {
    auto& record = *PlayerRecord->Data();
    record.lastEnergyUpdate = record.lastEnergyUpdate + static_cast<std::int64_t>(seconds) * 1000;
    PlayerRecord->SaveNow(nullptr)->Finally(this, [this] { Refresh(); });
}

void EnergyContainerCheatMediator::OpenMenu() {
    CheatList items;
    // Holds the list by reference, so it may be used only while this method runs. The actions
    // passed to it outlive the call and therefore capture nothing but the mediator.
    auto button = [&items](std::string name, std::function<void(Cheat::CheatDialog&)> action) {
        items.push_back(std::make_shared<CheatButton>(std::move(name), std::move(action), true, false));
    };
    button("Set energy to zero", [this](Cheat::CheatDialog&) {
        auto& record = *PlayerRecord->Data();
        record.energy = 0;
        // Restarts the refill from now, so that time before the reset does not count towards the
        // emptied energy.
        if (ServerTime) record.lastEnergyUpdate = ServerTime->CurrentMillis();
        PlayerRecord->Save(nullptr);
        Changed();
    });
    button("Reset ad cooldown", [this](Cheat::CheatDialog&) {
        PlayerRecord->Data()->lastEnergyAdView = 0;
        PlayerRecord->Save(nullptr);
    });
    button("Reset max purchase", [this](Cheat::CheatDialog&) {
        auto& record = *PlayerRecord->Data();
        // Nothing to reset, so no save is made.
        if (!record.maxEnergyPurchased) return;
        record.maxEnergyPurchased = false;
        PlayerRecord->Save(nullptr);
    });
    items.push_back(NumberButtons<int>(
        "Mods", {-10, -1, 1, 10, 9999}, [this](int amount, Cheat::CheatDialog&) { AddEnergy(amount); }, false));
    items.push_back(NumberButtons<int>(
        "Time Mods", {-60, -10, -1, 1, 10, 60}, [this](int seconds, Cheat::CheatDialog&) { MoveRefill(seconds); },
        false));
    CheatDialog->Dispatch("Energy", std::move(items), {});
}

}  // namespace Harrowdel::Cheat

namespace Harrowdel::Cheat {

void CalendarButtonCheatMediator::OnRegister() {
    CalendarButtonMediator::OnRegister();
    auto toggler = View()->GameObject().GetOrAddComponent<Harrowdel::UIToggler>();
    toggler->AddLongPressListener(this, &CalendarButtonCheatMediator::OpenMenu, 0.5f);
}

// Changes the number of collected days only; the time of the last collection is set apart from it
// by SetCollectedToday.
void CalendarButtonCheatMediator::AddCollected(int amount) {
    if (!PlayerSyncable || !PlayerSyncable->Data()) return;
    PlayerSyncable->Data()->dailyReward.CollectedCount += amount;
    PlayerSyncable->SaveNow(nullptr);
}

// Moves the time of the last collection and leaves the count alone. True stamps the present server
// time, false a time 24 hours or 86400000 ms earlier. Without a server time nothing is changed.
void CalendarButtonCheatMediator::SetCollectedToday(bool today) {
    if (!PlayerSyncable || !PlayerSyncable->Data() || !ServerTime) return;
    const std::int64_t now = ServerTime->CurrentMillis();
    PlayerSyncable->Data()->dailyReward.Collected = today ? now : now - std::int64_t(24) * 3600 * 1000;
    PlayerSyncable->SaveNow(nullptr);
}

// A default record replaces the old one, which resets the count and the time of the last
// collection together.
void CalendarButtonCheatMediator::ClearAll() {
    if (!PlayerSyncable || !PlayerSyncable->Data()) return;
    PlayerSyncable->Data()->dailyReward = DailyRewardCollected();
    PlayerSyncable->SaveNow(nullptr);
}

void CalendarButtonCheatMediator::OpenMenu() {
    CheatList items;
    auto button = [&items](std::string name, std::function<void(Cheat::CheatDialog&)> action) {
        items.push_back(std::make_shared<CheatButton>(std::move(name), std::move(action)));
    };
    // Only raises a flag. The calendar itself is opened by the callback handed over with the menu
    // below.
    button("Test Mode", [this](Cheat::CheatDialog&) { openDialog = true; });
    button("Clear All", [this](Cheat::CheatDialog&) { ClearAll(); });
    items.push_back(NumberButtons<int>(
        "Mods", {-20, -15, -1, 1, 5, 10, 20}, [this](int amount, Cheat::CheatDialog&) { AddCollected(amount); }, true));
    button("Collect", [this](Cheat::CheatDialog&) { AddCollected(1); });
    button("UnCollect", [this](Cheat::CheatDialog&) { AddCollected(-1); });
    button("Collected Today", [this](Cheat::CheatDialog&) { SetCollectedToday(true); });
    button("Not Collected Today", [this](Cheat::CheatDialog&) { SetCollectedToday(false); });
    CheatDialog->Dispatch("Calendar", std::move(items), [this] {
        if (openDialog && Dialog) Dialog->DirectOpen(true);
        // Lowered even when no dialog could be opened, so that one choice of the test mode does
        // not carry over to a later menu.
        openDialog = false;
    });
}

void JournalButtonCheatMediator::OnRegister() {
    JournalButtonMediator::OnRegister();
    auto toggler = View()->GameObject().GetOrAddComponent<Harrowdel::UIToggler>();
    toggler->AddLongPressListener(this, &JournalButtonCheatMediator::OpenMenu, 0.5f);
}

// Walks the pages from the first and marks those not yet found until the count is used up; pages
// in another state are passed over and cost nothing. If page 0 is found and pages 1 and 2 are not,
// a count of 1 marks page 1 and stops. With fewer missing pages than asked for, the walk just ends
// at the last page.
void JournalButtonCheatMediator::FindNext(int count) {
    if (!JournalService) return;
    const int pages = JournalService->StoryPageCount();
    for (int page = 0; page < pages && count > 0; ++page)
        if (JournalService->GetStoryPageState(page) == JournalEntryState::NotFound) {
            JournalService->SetStoryPageState(page, JournalEntryState::Found);
            --count;
        }
}

void JournalButtonCheatMediator::ClearPages() {
    // The service carries the state of page 0 on to every page after it.
    if (JournalService) JournalService->SetStoryPageState(0, JournalEntryState::NotFound);
}

// Goes through the registered names of the note enum, so a note type added to that table is
// covered without a change here. If the enum has no table, no note is touched.
void JournalButtonCheatMediator::SetAllNotes(bool read) {
    if (!JournalService) return;
    if (const auto* names = plat::EnumNames(typeid(JournalNoteType)))
        for (const auto& [name, value] : *names)
            JournalService->SetNoteState(static_cast<JournalNoteType>(value), read);
}

void JournalButtonCheatMediator::OpenMenu() {
    CheatList items;
    auto button = [&items](std::string name, std::function<void(Cheat::CheatDialog&)> action) {
        items.push_back(std::make_shared<CheatButton>(std::move(name), std::move(action), true, false));
    };
    items.push_back(std::make_shared<CheatText>("-- DIARY --", 64));
    button("Clear All", [this](Cheat::CheatDialog&) { ClearPages(); });
    button("Find next (1)", [this](Cheat::CheatDialog&) { FindNext(1); });
    button("Find next (5)", [this](Cheat::CheatDialog&) { FindNext(5); });
    items.push_back(std::make_shared<CheatText>("-- NOTES --", 64));
    button("Clear All", [this](Cheat::CheatDialog&) { SetAllNotes(false); });
    button("Read All", [this](Cheat::CheatDialog&) { SetAllNotes(true); });
    CheatDialog->Dispatch("JOURNAL", std::move(items), {});
}

void DiceInfoDialogCheatMediator::OnRegister() {
    DiceInfoDialogMediator::OnRegister();
    auto toggler = view->GameObject().GetOrAddComponent<Harrowdel::UIToggler>();
    toggler->AddLongPressListener(this, &DiceInfoDialogCheatMediator::OpenMenu, 0.5f);
}

// Built from the die's present level, so it has to be asked for again after a level change.
// Without a die the title is empty.
std::string DiceInfoDialogCheatMediator::MenuTitle() const {
    plat::Ref<IDiceView> dice = Dice();
    return dice ? fmt::format("{} {}", dice->GameObject().Name(), dice->Level()) : std::string();
}

// Moves the die one level up or down and returns whether it moved. Levels count from 1 to the size
// of the progression: with 5 levels, up is refused at 5 and down at 1. A refusal leaves the view,
// the record and the title untouched.
bool DiceInfoDialogCheatMediator::ChangeLevel(bool up) {
    plat::Ref<IDiceView> dice = Dice();
    if (!dice) return false;
    const int level = dice->Level();
    const int last = static_cast<int>(dice->Progression().Levels().size());
    if (up ? level >= last : level < 2) return false;
    dice->SetLevel(level + (up ? 1 : -1));
    if (SyncablePlayer && SyncablePlayer->Data())
        if (auto record = SyncablePlayer->Data()->FindDice(dice->GameObject().Name(), true)) {
            // The level is read back from the view, so the record stores what the view took on.
            // When no record is found, the view changes but nothing is saved.
            record->SetLevel(dice->Level());
            SyncablePlayer->Save(nullptr);
        }
    // Sent after both view and record hold the new level, so listeners do not read the old one.
    // The dialog's own values are then set up again.
    if (LevelChanged) LevelChanged->Dispatch();
    InitValues();
    return true;
}

void DiceInfoDialogCheatMediator::OpenMenu() {
    CheatList items;
    // One action serves both buttons: the bool given to each button comes back as the direction.
    // The title is renewed only if the level really moved.
    auto change = [this](bool up, Cheat::CheatDialog& dialog) {
        if (ChangeLevel(up)) dialog.SetTitle(MenuTitle());
    };
    items.push_back(std::make_shared<CheatTextButton<bool>>("Level Up", change, true, true, false));
    items.push_back(std::make_shared<CheatTextButton<bool>>("Level Down", change, false, true, false));
    CheatDialog->Dispatch(MenuTitle(), std::move(items), {});
}

// The common end of each experience change; the caller passes the level it read beforehand. The
// bar is refreshed in any case, while the signal and the energy update happen only if the level
// differs. That includes a drop, so LevelUp also carries lower levels.
template <class Base>
void ExperienceCheatMediator<Base>::Changed(int levelBefore) {
    plat::Ref<IExperience> experience = CheatExperience();
    if (!experience) return;
    RefreshExperience();
    const int level = experience->CurrentLevel();
    if (level == levelBefore) return;
    if (LevelUp) LevelUp->Dispatch(level);
    kestrel::sync::ISyncable<Player>* record = CheatRecord();
    // The energy maximum depends on the player's level, so the container would show an outdated
    // limit after a level change.
    if (EnergyContainer && record && record->Data() && PlayerLevels)
        EnergyContainer->SetValues(record->Data()->energy, record->Data()->GetMaxEnergy(*PlayerLevels));
}

// A positive share is taken of what is missing to the next level, a negative one of what is
// already there. With 40 of 100 points, 0.5 adds 30 and -0.5 takes 20. The cast drops the
// fraction, so a small share of a small number can come to 0.
template <class Base>
void ExperienceCheatMediator<Base>::AddExperienceShare(float share) {
    plat::Ref<IExperience> experience = CheatExperience();
    if (!experience || !PlayerLevels) return;
    const int current = experience->CurrentExperience();
    const int missing = PlayerLevels->GetRequiredExperience(experience->CurrentLevel() + 1) - current;
    AddExperience(
        static_cast<int>(share >= 0.0f ? share * static_cast<float>(missing) : share * static_cast<float>(current)));
}

template <class Base>
void ExperienceCheatMediator<Base>::AddExperience(int amount) {
    plat::Ref<IExperience> experience = CheatExperience();
    if (!experience) return;
    // Must be read before the experience is added, as Changed finds a level change by comparing
    // with it.
    const int before = experience->CurrentLevel();
    experience->AddExperience(amount, true);
    Changed(before);
}

// Goes one level at a time and reports each step, so listeners hear of every level passed: 3
// levels up from level 4 signal 5, 6 and 7. A step that does not change the level sends no signal.
template <class Base>
void ExperienceCheatMediator<Base>::AddLevels(int amount) {
    plat::Ref<IExperience> experience = CheatExperience();
    if (!experience) return;
    for (int i = 0; i < std::abs(amount); ++i) {
        const int before = experience->CurrentLevel();
        experience->AddLevels(amount > 0 ? 1 : -1, true);
        Changed(before);
    }
}

// Adds the full requirement of the next level, whatever has been gathered already, and shows the
// level-up dialog with the result. The bar is refreshed at once, but the level signal and the
// energy update wait until the dialog is done. Without a dialog they follow immediately.
template <class Base>
void ExperienceCheatMediator<Base>::LevelUpWithDialog() {
    plat::Ref<IExperience> experience = CheatExperience();
    if (!experience || !PlayerLevels) return;
    const int before = experience->CurrentLevel();
    ExperienceLevelUpInfo levelUp = experience->AddExperience(PlayerLevels->GetRequiredExperience(before + 1), true);
    RefreshExperience();
    if (!LevelUpDialog) {
        Changed(before);
        return;
    }
    // The earlier level is captured by value because this method has returned by the time the
    // dialog ends.
    LevelUpDialog->DirectOpen(LevelUpDialogArgs{levelUp, true})->Finally(this, [this, before] {
        Changed(before);
        ShowBar();
    });
}

template <class Base>
CheatList ExperienceCheatMediator<Base>::ExperienceItems() {
    CheatList items;
    auto percent = [](float share) { return fmt::format("{:g}%", share); };
    items.push_back(std::make_shared<CheatText>("Experience (%)", 64));
    items.push_back(NumberButtons<float>(
        "Experience (%)", {-0.5f, -0.2f, 0.2f, 0.5f},
        [this](float share, Cheat::CheatDialog&) { AddExperienceShare(share); }, false, percent));
    items.push_back(std::make_shared<CheatText>("Experience", 64));
    items.push_back(NumberButtons<int>(
        "Experience", {-5000, -200, -10, 10, 200, 5000},
        [this](int amount, Cheat::CheatDialog&) { AddExperience(amount); }, false));
    items.push_back(std::make_shared<CheatText>("Levels", 64));
    items.push_back(NumberButtons<int>(
        "Levels", {-5, -3, -1, 1, 3, 5}, [this](int amount, Cheat::CheatDialog&) { AddLevels(amount); }, false));
    items.push_back(
        std::make_shared<CheatButton>("Level Up With Dialog", [this](Cheat::CheatDialog&) { LevelUpWithDialog(); }));
    return items;
}

// The experience actions do not save by themselves; the callback given to the dialog saves the
// record for all of them together. An action started from elsewhere would have to save on its own.
template <class Base>
void ExperienceCheatMediator<Base>::OpenMenu(CheatList items, const std::string& title) {
    CheatDialog->Dispatch(title, std::move(items), [this] {
        if (kestrel::sync::ISyncable<Player>* record = CheatRecord()) record->Save(nullptr);
    });
}

// The template's bodies are in this source file, so each base in use needs its instantiation here
// or its methods are missing at link time. These lines must stay below the bodies, since an
// explicit instantiation covers only members already defined.
template class ExperienceCheatMediator<XpContainerMediator>;
template class ExperienceCheatMediator<PlayerProfileButtonMediator>;

void XpContainerCheatMediator::OnRegister() {
    XpContainerMediator::OnRegister();
    // The bar's button takes no press on the map, so the gesture is heard on the bar itself, whose track takes the
    // touch in a development build only.
    auto toggler = View()->GameObject().GetOrAddComponent<Harrowdel::UIToggler>();
    // The track is looked up by its path below the view. If the object or its image is missing,
    // the listener is still added and only the touch area stays as it was.
    if (auto* track = View()->GameObject().Transform().Find("Contents/Track"))
        if (auto image = track->GameObject().GetComponent<plat::Image>()) image->SetRaycastTarget(true);
    toggler->AddLongPressListener(this, &XpContainerCheatMediator::OpenMenu, 0.5f);
}

void XpContainerCheatMediator::RefreshExperience() {
    if (plat::Ref<IExperience> experience = View()->Experience()) View()->SetXp(experience->TotalExperience());
}

// Writes the preset into the live player record, saves it and then restarts the game, so that the
// running scene does not go on with state from the old progress. Without an active scene or a
// player record nothing happens.
void XpContainerCheatMediator::ApplyPreset(const PlayerProgressCheat& preset) {
    auto context = kestrel::context::GameContextView::ActiveSceneContext();
    if (!context || !PlayerRecord || !PlayerRecord->Data()) return;
    plat::InjectionBinder& injection = context->Injection();
    ApplyFromNewPlayer(preset, injection, *PlayerRecord->Data());
    // Fetched before the save and captured by value, so the callback need not look into the scene
    // context again. If there is no such controller, the preset is saved but no restart follows.
    auto resume = injection.TryGetInstance<IAppResumeController>();
    // The restart waits for the save to end; restarting earlier could read back the old progress.
    PlayerRecord->SaveNow(nullptr)->Finally(this, [resume] {
        if (resume) resume->ForceRestart();
    });
}

void XpContainerCheatMediator::ShowPresets(Cheat::CheatDialog& dialog) {
    // Read afresh at each opening, so that an edited file shows without a restart of the program.
    plat::AssetDatabase* assets = AppRootContextView::Setup().assets;
    // Without an asset database or the presets file, the press leaves the dialog as it is.
    if (!assets || !assets->Exists(kProgressPresetsPath)) return;
    auto presets = assets->LoadRecord<PlayerProgressCheats>(kProgressPresetsPath);
    presets->Load(*assets);
    CheatList items;
    // Each button captures its own copy of the preset handle, because the loop variable is gone by
    // the time the button is pressed.
    for (const auto& preset : presets->Cheats())
        items.push_back(std::make_shared<CheatButton>(preset->Name(),
                                                      [this, preset](Cheat::CheatDialog&) { ApplyPreset(*preset); }));
    dialog.ReplaceItems("Progress Presets", std::move(items));
}

void XpContainerCheatMediator::OpenMenu() {
    CheatList items = ExperienceItems();
    // The presets take the dialog's place of these items, as the list would run past its end.
    items.push_back(std::make_shared<CheatButton>(
        "Progress Presets", [this](Cheat::CheatDialog& dialog) { ShowPresets(dialog); }, true, false));
    // The base has to be named: the OpenMenu without parameters in this class hides the one that
    // takes items and a title.
    ExperienceCheatMediator::OpenMenu(std::move(items), View()->GameObject().Name());
}

void PlayerProfileButtonCheatMediator::OnRegister() {
    PlayerProfileButtonMediator::OnRegister();
    // The gesture goes on the button's own object if the view has one, otherwise on the view's
    // object.
    plat::GameObject& target = View()->button ? View()->button->GameObject() : View()->GameObject();
    auto toggler = target.GetOrAddComponent<Harrowdel::UIToggler>();
    toggler->AddLongPressListener(this, &PlayerProfileButtonCheatMediator::OpenMenu, 0.5f);
}

void PlayerProfileButtonCheatMediator::OpenMenu() {
    ExperienceCheatMediator::OpenMenu(ExperienceItems(), View()->GameObject().Name());
}

// Prefers the injected experience and falls back on the one held by the bar. With neither it
// returns an empty reference, on which the shared methods return early.
plat::Ref<IExperience> PlayerProfileButtonCheatMediator::CheatExperience() const {
    if (Experience) return plat::Ref<IExperience>(&*Experience);
    return XpContainer ? XpContainer->Experience() : plat::Ref<IExperience>();
}

// The bar is optional here: without it the experience still changes and there is just nothing to
// redraw.
void PlayerProfileButtonCheatMediator::RefreshExperience() {
    plat::Ref<IExperience> experience = CheatExperience();
    if (XpContainer && experience) XpContainer->SetXp(experience->TotalExperience());
}

// Visibility is set through the concrete bar class, hence the cast; another implementation is left
// alone. The type needs its namespace because the member XpContainer hides the plain name.
void PlayerProfileButtonCheatMediator::ShowBar() {
    if (!XpContainer) return;
    if (auto* bar = dynamic_cast<Harrowdel::XpContainer*>(&*XpContainer)) bar->SetVisibility(true, true);
}

}  // namespace Harrowdel::Cheat
