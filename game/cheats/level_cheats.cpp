/*
 * Puts cheat menus on the level's board, health bar, locks and dice, and can play a level through
 * to a win. The binder maps three views to mediators that run their normal base behaviour first
 * and then watch for a gesture; the dice get a controller that joins their touch callbacks itself.
 * A gesture builds a list of items whose actions hold what they change, and the dialog signal
 * shows it. Where an action settles the board after a kill, it waits for the dying to end and then
 * dispatches PhaseYield, so that the sub-phases can run.
 */
#include "game/cheats/level_cheats.h"

#include <fmt/format.h>
#include <algorithm>

#include "framework/engine/pointer_widgets.h"
#include "framework/engine/ui_toggler.h"
#include "game/app/scene_context.h"
#include "game/app/scene_extensions.h"
#include "game/dialogs/dialog_binder.h"
#include "game/level/board/dice/dice_results.h"
#include "game/level/core/occupant_frame.h"
#include "platform/core/reflect.h"
#include "platform/scene/engine.h"
#include "platform/ui/graphic.h"

namespace Harrowdel::Cheat {

PLAT_REGISTER(GridViewCheatMediator, GridViewMediator);
PLAT_REGISTER(HealthBarCheatMediator, HealthBarMediator);
PLAT_REGISTER(LocksCheatMediator, LocksMediator);

namespace {

constexpr float kLongPress = 0.5f;

// Gives the board menu its title, and OpenMenu also searches it for "Titan" to choose the damage
// steps. An occupant that is no component gets the fallback name, and so the small steps.
std::string NameOf(const plat::Ref<ITileOccupantView>& occupant) {
    if (auto component = plat::Cast<kestrel::engine::IComponent>(occupant)) return component->Name();
    return "Occupant";
}

// A development build puts the level's cheat menus over the normal mediators of the same views.
void BindLevelCheats(AbstractSceneContext& context, DialogBinder& dialogs) {
    kestrel::context::GameContext& game = context;
    dialogs.BindDialog<CheatDialogSignal, CheatDialogCommand, ICheatDialog, CheatDialog, CheatDialogMediator>(
        "Dialogs/Cheats/CheatDialog");
    game.Injection().Bind<LevelEndCheater>().ToSingleton();
    game.Mediation().Bind<GridView>().To<GridViewCheatMediator>();
    game.Mediation().Bind<HealthBar>().To<HealthBarCheatMediator>();
    game.Mediation().Bind<LocksView>().To<LocksCheatMediator>();
    // No view is mapped to the dice controller here, so nothing in this binder would create it on
    // demand; hence the eager binding.
    game.BindEagerSingleton<DiceCheatController, DiceCheatController>();
}

SceneExtensionRegistrar levelCheats("Main", &BindLevelCheats);

}  // namespace

// ---- The level-end cheater ----

void LevelEndCheater::Win(float timeScale) {
    TimeChanger->SetTimeScale(timeScale);
    // Clear is a coroutine: the board is cleared over many frames, after Win has returned.
    CoroutineStarter->Start(Clear());
}

// Picks what the cheater may hit: occupants at distance 1 exactly, leaving out those that are
// collected or that go by themselves at ground zero. The readable test stands first because the
// others use the occupant.
bool LevelEndCheater::Filter(const plat::Ref<ITileOccupantView>& occupant) const {
    return occupant.IsReadable() && GridController->GetDistance(occupant) == 1 && !occupant->Collectable() &&
           !occupant->DestroyOnGroundZero();
}

plat::Routine LevelEndCheater::Clear() {
    // Held in the coroutine's frame, so that the cheater lives until the loop ends.
    plat::Ref<LevelEndCheater> self(this);
    while (!LevelEnder->Victory()) {
        // The targets are gathered before the first hit, since hits may change the controller's
        // list while it is being walked.
        std::vector<plat::Ref<ITileOccupantView>> hit;
        for (const auto& occupant : GridController->Occupants())
            if (Filter(occupant)) hit.push_back(occupant);
        for (const auto& occupant : hit) {
            GridController->DamageOccupantP(occupant, kestrel::geom::Coordinate::NONE, occupant->FullHealth());
            co_await plat::NextFrame();
        }
        // Waits for the occupants just hit, and then until none on the board is dying, detached,
        // emerging or hurting. With nothing in reach the list is empty and only the states count;
        // the phases below still get their turn, which gives the board a chance to bring others
        // within reach.
        co_await plat::WaitWhile(this, [this, hit] {
            for (const auto& occupant : hit)
                if (occupant.IsReadable() && !occupant->Dead()) return true;
            return GridController->Exists(OccupantState::Dying) || GridController->Exists(OccupantState::Detached) ||
                   GridController->Exists(OccupantState::Emerging) || GridController->Exists(OccupantState::Hurting);
        });
        // Cleared before the dispatch. Done afterwards, it could wipe out a resume that came
        // during the dispatch, and the wait below would not end.
        resumed_ = false;
        PhaseYield->Dispatch(Resume(this, &LevelEndCheater::Resumed), plat::Ref<IPhase>());
        co_await plat::NextFrame();
        co_await plat::WaitUntil(this, [this] { return resumed_; });
    }
    // The yields in the loop carry a callback to come back to it; this last one has none, as the
    // cheater is done.
    PhaseYield->Dispatch(Resume(), plat::Ref<IPhase>());
}

// ---- The board ----

float GridViewCheatMediator::Now() const {
    return Time ? Time->RealtimeSinceStartup() : plat::Engine::Current().Time().RealtimeSinceStartup();
}

void GridViewCheatMediator::Press(plat::Ref<ITileView> tile) {
    GridViewMediator::Press(tile);
    // Only noted here; Release decides whether the press was a tap.
    pressedTile_ = tile;
    pressTime_ = Now();
}

// Two quick taps on the same occupied tile, the second released within 0.3 s of the first, open the board menu.
void GridViewCheatMediator::Release(plat::Ref<ITileView> tile, float distance) {
    GridViewMediator::Release(tile, distance);
    float now = Now();
    // A tap is a press and a release on one occupied tile, at most TapTime apart. Anything else,
    // such as a drag to another tile or a long hold, also sets the count back to 0.
    bool tap = pressedTile_.IsReadable() && !pressedTile_->Empty() && tile.IsReadable() && tile == pressedTile_ &&
               now - pressTime_ <= TapTime;
    // Read before pressedTile_ is reset, as the menu is for this occupant.
    auto occupant = pressedTile_.IsReadable() ? pressedTile_->Occupant() : plat::Ref<ITileOccupantView>();
    pressedTile_.Reset();
    if (!tap) {
        tapCount_ = 0;
        return;
    }
    ++tapCount_;
    // A second tap that comes too late counts as the first of a new pair. With a limit of 0.3 s,
    // taps that end at 10.0, 10.6 and 10.8 give the counts 1, 1 and 2, and the third opens the
    // menu.
    if (tapCount_ == 2 && now - lastTapEnd_ > DoubleTapTime) tapCount_ = 1;
    lastTapEnd_ = now;
    if (tapCount_ != 2) return;
    tapCount_ = 0;
    OpenMenu(occupant);
}

// The board is settled only after a kill; a hit that leaves the occupant alive starts nothing
// more. The controller may return no promise, and then there is nothing to wait for.
void GridViewCheatMediator::Hit(const plat::Ref<ITileOccupantView>& occupant, int damage, bool settle) {
    auto hit = GridController->DamageOccupantP(occupant, kestrel::geom::Coordinate::NONE, damage);
    if (!settle || !hit) return;
    hit->Then(this, [this](bool killed) {
        if (killed) CoroutineStarter->Start(Settle());
    });
}

void GridViewCheatMediator::DestroyGroup(std::vector<plat::Ref<ITileOccupantView>> group) {
    // Shared by callbacks that can run after this method has returned. It starts at the full size,
    // so hits that finish at once cannot bring it to zero early: with three occupants the first
    // two leave 2 and 1, and the third starts the one Settle.
    auto remaining = std::make_shared<int>(static_cast<int>(group.size()));
    // An empty group has no hit that could count down, so it settles directly.
    if (group.empty()) {
        CoroutineStarter->Start(Settle());
        return;
    }
    for (const auto& occupant : group) {
        auto hit = GridController->DamageOccupantP(occupant, kestrel::geom::Coordinate::NONE, occupant->FullHealth());
        auto done = [this, remaining] {
            if (--*remaining == 0) CoroutineStarter->Start(Settle());
        };
        // A missing promise counts as finished, and so does a failed one below. Otherwise a single
        // such hit would keep the count above zero and Settle would not start.
        if (!hit) {
            done();
            continue;
        }
        hit->Then(this, [done](bool) { done(); });
        hit->Fail(this, [done](const plat::Error&) { done(); });
    }
}

// Waits while an occupant is still dying, then lets the sub-phases (falling, spawning) run.
plat::Routine GridViewCheatMediator::Settle() {
    plat::Ref<GridViewCheatMediator> self(this);
    co_await plat::WaitWhile(this, [this] { return Block(); });
    PhaseYield->Dispatch(Resume(), plat::Ref<IPhase>());
}

void GridViewCheatMediator::OpenMenu(plat::Ref<ITileOccupantView> occupant) {
    if (!occupant.IsReadable()) return;
    // The occupant is a value of each action, so that the menu holds it as long as it is open.
    using Target = plat::Ref<ITileOccupantView>;
    auto action = [](auto fn) { return std::function<void(Target, Cheat::CheatDialog&)>(std::move(fn)); };
    CheatList items;
    std::vector<int> numbers = {-5, -1, 1, 5};
    if (NameOf(occupant).find("Titan") != std::string::npos) numbers = {-1000, -100, -5, -1, 1, 5, 100, 1000};
    CheatList damage;
    for (int number : numbers) {
        damage.push_back(std::make_shared<CheatMiniTextButton<Target>>(
            std::to_string(number), action([this, number](Target target, Cheat::CheatDialog&) {
                if (!target.IsReadable()) return;
                // A negative number is a count of hearts: -5 at 20 damage per heart deals 100. A
                // positive one goes to the health bar on the occupant's frame, and does nothing
                // when there is no frame or bar.
                if (number < 0) {
                    Hit(target, -number * target->SingleHeartDamage(), true);
                } else if (auto frame = target->OccupantFrame()) {
                    if (auto bar = frame->HealthBar()) bar->Modify(number);
                }
            }),
            occupant, true, true));
    }
    items.push_back(std::make_shared<CheatButtonGroup>("Damage", std::move(damage)));
    // Adds to items by reference, so each call has to come before items is moved into the
    // dispatch. The target is checked at the tap, because the occupant can be gone by then.
    auto button = [&](std::string name, std::function<void(Target)> fn) {
        items.push_back(std::make_shared<CheatTextButton<Target>>(std::move(name),
                                                                  action([fn](Target target, Cheat::CheatDialog&) {
                                                                      if (target.IsReadable()) fn(target);
                                                                  }),
                                                                  occupant));
    };
    // Returns a list of its own, since the hits that follow may change the controller's. The test
    // is used up before this returns, so it may capture by reference.
    auto groupWhere = [this](auto keep) {
        std::vector<Target> group;
        for (const auto& each : GridController->Occupants())
            if (each.IsReadable() && keep(each)) group.push_back(each);
        return group;
    };
    // One entry per cell, repeats included: an occupant on (2,3) and (3,3) gives 3, 3 for rows and
    // 2, 3 for columns.
    auto covered = [](const Target& target, bool rows) {
        std::vector<kestrel::geom::Coordinate> cells;
        target->GetAllLocation(cells);
        std::vector<int> lines;
        for (auto cell : cells) lines.push_back(rows ? cell.y : cell.x);
        return lines;
    };
    // One common line is enough, so a target two rows high takes the occupants of both rows. The
    // target shares its lines with itself and is hit as well.
    auto shares = [covered](const Target& target, const Target& other, bool rows) {
        auto mine = covered(target, rows);
        for (int line : covered(other, rows))
            if (std::find(mine.begin(), mine.end(), line) != mine.end()) return true;
        return false;
    };
    button("Destroy", [this](Target target) { Hit(target, target->FullHealth(), true); });
    // The action runs after OpenMenu has returned, hence the copies of groupWhere and shares.
    button("Destroy Row", [this, groupWhere, shares](Target target) {
        DestroyGroup(groupWhere([&](const Target& other) { return shares(target, other, true); }));
    });
    button("Destroy Column", [this, groupWhere, shares](Target target) {
        DestroyGroup(groupWhere([&](const Target& other) { return shares(target, other, false); }));
    });
    button("Destroy Visible", [this, groupWhere](Target) {
        DestroyGroup(groupWhere([this](const Target& other) { return GridController->IsVisible(other, false); }));
    });
    button("Destroy All Except", [this, groupWhere](Target target) {
        DestroyGroup(groupWhere([&](const Target& other) { return !(other == target); }));
    });
    button("To 1 HP", [this](Target target) {
        GridController->DamageOccupantP(target, kestrel::geom::Coordinate::NONE,
                                        target->FullHealth() - target->SingleHeartDamage());
    });
    button("Stun", [](Target target) { target->ForceStun(false); });
    // The label is fixed when the menu opens and names what a tap will bring, while the tap reads
    // the state anew. The menu closes after it, so the label does not go stale.
    button(fmt::format("Toggle Regeneration ({})", occupant->Regenerate() ? "Off" : "On"),
           [](Target target) { target->SetRegenerate(!target->Regenerate()); });
    button("Set Renegeration ON for all", [this](Target) {
        for (const auto& each : GridController->Occupants())
            if (each.IsReadable()) each->SetRegenerate(true);
    });
    button("Set Renegeration OFF for all", [this](Target) {
        for (const auto& each : GridController->Occupants())
            if (each.IsReadable()) each->SetRegenerate(false);
    });
    CheatDialog->Dispatch(NameOf(occupant), std::move(items), {});
}

// ---- The health bar ----

void HealthBarCheatMediator::OnRegister() {
    HealthBarMediator::OnRegister();
    auto toggler = view->GameObject().GetOrAddComponent<Harrowdel::UIToggler>();
    // The bar's graphics let touches through to the board; its track takes the cheat's long press.
    if (auto* track = view->GameObject().Transform().Find("Track"))
        if (auto image = track->GameObject().GetComponent<plat::Image>()) image->SetRaycastTarget(true);
    toggler->AddLongPressListener(this, &HealthBarCheatMediator::OpenMenu, kLongPress);
}

std::string HealthBarCheatMediator::Title() const {
    return fmt::format("Health {}", view->Health());
}

void HealthBarCheatMediator::ModifyHealth(int value, Cheat::CheatDialog& dialog) {
    // A gain is capped at what is missing, a loss is not. At 90 of 100, a value of 500 becomes 10
    // and Modify gets -10; a value of -10 stays and Modify gets 10, as it takes the change with
    // the opposite sign.
    int change = std::min(value, view->Max() - view->Health());
    view->Modify(-change, change < 0);
    dialog.SetTitle(Title());
    // Shields count too: at 0 health with 1 shield left, the level goes on.
    if (view->Health() + view->NumShields() < 1) PhaseYield->Dispatch(plat::Ref<IPhase>(LosePhase.Get()));
}

void HealthBarCheatMediator::OpenMenu() {
    CheatList items;
    items.push_back(NumberButtons<int>(
        "Mods", {-500, -100, -10, -1, 1, 10, 100, 500},
        [this](int value, Cheat::CheatDialog& dialog) { ModifyHealth(value, dialog); }, true));
    items.push_back(
        std::make_shared<CheatButton>(fmt::format("Regenerate {}", view->Regenerate() ? "Off" : "On"),
                                      [this](Cheat::CheatDialog&) { view->SetRegenerate(!view->Regenerate()); }));
    // Ends the level directly, without clearing the board; "Win" below has the cheater clear it at
    // time scale 2.
    items.push_back(std::make_shared<CheatButton>("Win Now", [this](Cheat::CheatDialog&) {
        LevelEnder->ForceEnd(true);
        PhaseYield->Dispatch(plat::Ref<IPhase>(WinPhase.Get()));
    }));
    items.push_back(std::make_shared<CheatButton>("Win", [this](Cheat::CheatDialog&) { LevelEndCheater->Win(2.0f); }));
    items.push_back(std::make_shared<CheatButton>("Lose", [this](Cheat::CheatDialog&) {
        // The damage covers shields and health together, for example 3 + 40 = 43.
        Damaged->Dispatch(view->NumShields() + view->Health(), plat::Ref<ITileOccupantView>(), true);
        PhaseYield->Dispatch(plat::Ref<IPhase>(LosePhase.Get()));
    }));
    items.push_back(std::make_shared<CheatButton>(
        "Restart", [this](Cheat::CheatDialog&) { LevelLoader->Load("Main", false); }, true, false));
    // The menu stays open, so several curses can be added in a row. Without a curse controller the
    // tap does nothing.
    items.push_back(std::make_shared<CheatButton>(
        "Curse Dice",
        [this](Cheat::CheatDialog&) {
            if (CurseDiceController) CurseDiceController->AddCurse();
        },
        true, false));
    // The close action may run when the view is already gone, hence the check.
    CheatDialog->Dispatch(Title(), std::move(items), [this] {
        if (view.IsReadable()) view->UpdateHealth();
    });
}

// ---- The locks ----

void LocksCheatMediator::OnRegister() {
    LocksMediator::OnRegister();
    auto listener = view->GameObject().GetOrAddComponent<DoubleClickListener>();
    listener->DoubleClicked().AddListener(this, &LocksCheatMediator::OpenMenu);
}

void LocksCheatMediator::OpenMenu() {
    CheatList items;
    // The amount is the number of locks used, so a negative one adds: -1 gives one lock, 1 takes
    // one and -1000 gives a thousand. The menu stays open for repeated taps.
    auto locks = [this](std::string name, int amount) {
        return std::make_shared<CheatButton>(
            std::move(name), [this, amount](Cheat::CheatDialog&) { GameRecorder->UseLocks(amount, true, true); }, true,
            false);
    };
    items.push_back(locks("Add Lock", -1));
    items.push_back(locks("Remove Lock", 1));
    items.push_back(locks("Too many locks", -1000));
    CheatDialog->Dispatch("Locks", std::move(items), {});
}

// ---- The dice ----

float DiceCheatController::Now() const {
    return Time ? Time->RealtimeSinceStartup() : plat::Engine::Current().Time().RealtimeSinceStartup();
}

void DiceCheatController::Init() {
    // A second Init would add the controller again, and a press could then count twice.
    if (registered_) return;
    registered_ = true;
    DiceTargeter->Add(plat::Ref<ITouchCallback<IDiceView>>(static_cast<IOnTouchBegin<IDiceView>*>(this)));
}

void DiceCheatController::Press(plat::Ref<IDiceView> die) {
    if (!die.IsReadable()) return;
    const float now = Now();
    if (die == target_ && now - firstTap_ < TapWindow) {
        ++taps_;
        return;
    }
    target_ = die;
    taps_ = 0;
    firstTap_ = now;
}

void DiceCheatController::Release(plat::Ref<IDiceView> die, float) {
    if (die.IsReadable() && die == target_ && taps_ > 2) OpenMenu(die);
}

void DiceCheatController::OpenMenu(plat::Ref<IDiceView> die) {
    using Target = plat::Ref<IDiceView>;
    CheatList items;
    // Decides the result on the number the die has at the tap, or on 0 when it has no result.
    items.push_back(std::make_shared<CheatTextButton<Target>>(
        "Lock Result",
        [](Target target, Cheat::CheatDialog&) {
            if (target.IsReadable())
                target->SetResult(plat::New<DecidedDiceResult>(target->Result() ? target->Result()->Result() : 0));
        },
        die));
    items.push_back(std::make_shared<CheatTextButton<Target>>(
        "Unlock Result",
        [](Target target, Cheat::CheatDialog&) {
            if (target.IsReadable())
                target->SetResult(plat::New<RandomDiceResult>(target->Result() ? target->Result()->Result() : 0));
        },
        die));
    // One switch per face, in face order, on while the result is decided on that face: switched on, it decides
    // the result on its face; switched off, it lets the die roll freely again.
    auto sprite = [](const std::string& name) {
        // Without a library or a name the sprite is empty; a face switch then shows a clear image
        // and still takes taps.
        plat::render::SpriteLibrary* sprites = plat::render::SpriteLibrary::Current();
        return sprites && !name.empty() ? sprites->Find(name) : plat::render::SpriteRef();
    };
    // The cast gives nothing for a result of another kind or a missing one, and then no switch
    // starts on.
    const bool decided = plat::Cast<DecidedDiceResult>(die->Result()).IsReadable();
    const int shown = die->Result() ? die->Result()->Result() : 0;
    std::vector<std::shared_ptr<CheatToggleItem>> faces;
    const auto& views = die->Faces();
    for (std::size_t index = 0; index < views.size(); ++index) {
        const IFaceVariant* face = views[index] ? views[index]->Face() : nullptr;
        // Results number the faces from 1, the views from 0, so the view at index 2 is number 3. A
        // view without a face still gets its switch, which keeps the numbers in step.
        const int number = static_cast<int>(index) + 1;
        faces.push_back(std::make_shared<CheatToggleItem>(
            face ? sprite(face->RecipeFace()) : plat::render::SpriteRef(),
            face ? sprite(face->RecipeFaceCollected()) : plat::render::SpriteRef(),
            [die, number](bool on, Cheat::CheatDialog&) {
                if (!die.IsReadable()) return;
                if (on)
                    die->SetResult(plat::New<DecidedDiceResult>(number));
                else
                    die->SetResult(plat::New<RandomDiceResult>(0));
            },
            decided && shown == number));
    }
    items.push_back(std::make_shared<CheatToggleGroup>("Faces", std::move(faces)));
    // Every die of the level on its first face of the type; a die without one keeps its result.
    CheatList lockAll;
    for (FaceType type : {FaceType::Shield, FaceType::Sword, FaceType::Star, FaceType::Lightning, FaceType::Spiral}) {
        const IFace* face = FaceSettings ? FaceSettings->Find(type) : nullptr;
        lockAll.push_back(std::make_shared<CheatMiniImageButton<FaceType>>(
            face ? sprite(face->RecipeFace()) : plat::render::SpriteRef(),
            [this](FaceType type, Cheat::CheatDialog&) {
                // The level's dice are read at the tap, not when the menu is built, and there may
                // be no list. If GetFace returns 3 for the type, that die is decided on 3.
                const LevelDiceViews& list = LevelDice.Get();
                if (!list) return;
                for (const auto& each : *list) {
                    if (!each.IsReadable()) continue;
                    const int number = each->GetFace(type);
                    if (number > 0) each->SetResult(plat::New<DecidedDiceResult>(number));
                }
            },
            type, false));
    }
    items.push_back(std::make_shared<CheatButtonGroup>("Lock All", std::move(lockAll)));
    // Blocked before the dispatch, so that the dice are already blocked when the menu appears. The
    // close action lifts the block and holds self, which keeps the controller alive until then.
    DiceTargeter->SetBlocked(true);
    std::string title = "Die";
    if (auto component = plat::Cast<kestrel::engine::IComponent>(die)) title = component->Name();
    plat::Ref<DiceCheatController> self(this);
    // False means that no dialog was opened, so no close action will come to lift the block.
    if (!CheatDialog->Dispatch(title, std::move(items), [self] { self->DiceTargeter->SetBlocked(false); }))
        DiceTargeter->SetBlocked(false);
}

}  // namespace Harrowdel::Cheat
