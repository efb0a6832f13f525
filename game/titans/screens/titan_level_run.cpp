/*
 * Carries a titan fight from its level setup to its end dialog. The level parameters bind the
 * recorder and the dialog into the scene, and the ender, found by its registered name, closes the
 * fight when no living titan is on the grid. The mediator then posts the recorded damage, and only
 * afterwards gathers the figures into a TitanFightEnd, hands them to the view and reports them to
 * analytics. The view picks one of two layouts in Init, and its banner and button methods work on
 * that choice.
 */
#include "game/titans/screens/titan_level_run.h"

#include "framework/backend/analytics/game_events.h"
#include "framework/core/game_context.h"
#include "framework/core/log.h"
#include "framework/core/sorting_setters.h"
#include "framework/engine/layers.h"
#include "game/app/level/level_strategies.h"
#include "game/data/board_records.h"
#include "game/dialogs/dialog_binder.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/grid_controller.h"
#include "game/level/core/titan_view.h"
#include "game/localization/lang.h"
#include "game/player/player_records.h"
#include "game/titans/titan_level.h"
#include "platform/core/reflect.h"
#include "platform/core/resolved_promise.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"
#include "platform/world/sprite_renderer.h"

namespace Harrowdel {

PLAT_REGISTER(TitanLevelEndDialogParts, kestrel::engine::EngineComponent, titanName, titanStars, titanHealthBar,
              titanHealthText, damageText, attemptsText, retryButton, retryButtonInactive, exitButton, rollingBanner,
              popups);
PLAT_REGISTER(TitanLevelEndDialog, LevelEndDialog, titanAliveParts, titanDeadParts, titanAliveImage, titanDeadImage,
              titanRoot, devStatsContainer, devStats, openSound, popupTween);
PLAT_REGISTER(TitanLevelEndDialogMediator, plat::Component);

namespace {

// Runs during static initialisation, so the ender is registered without any call from elsewhere;
// the returned true only gives the constant a value. The name must stay equal to what
// TitanLevelParameters::LevelEnderType returns, as that string is the link between the two.
const bool kStrategies = [] {
    RegisterLevelStrategy(LevelStrategyRole::LevelEnder, "TitanLevelEnder", [](plat::Context& context) {
        context.Injection().Bind<ILevelEnder>().To<TitanLevelEnder>().ToSingleton();
    });
    return true;
}();

// The grid's titans, living or dead.
std::vector<plat::Ref<ITitanView>> Titans(const IGridController& grid) {
    // Occupants of other kinds fail the cast and are skipped. Dead titans stay in the list, so
    // callers that care must ask Dead themselves.
    std::vector<plat::Ref<ITitanView>> titans;
    for (const auto& occupant : grid.Occupants())
        if (auto titan = plat::Cast<ITitanView>(occupant)) titans.push_back(titan);
    return titans;
}

}  // namespace

int TitanSkillUses(const IGameCounter& counters) {
    PlayerStatistics statistics;
    counters.CollectStatistics(statistics);
    int uses = 0;
    // Counts are added across skills: one skill used twice and another three times give 5.
    for (const auto& [skill, count] : statistics.Skills) uses += count;
    return uses;
}

// --- TitanLevelParameters ---

TitanLevelParameters::TitanLevelParameters(std::string title)
    : LevelParameters(plat::Ref<ILevelChallenge>(plat::New<DefaultChallenge>(true)), 1.0f, true, std::nullopt,
                      std::nullopt),
      title_(std::move(title)) {}

void TitanLevelParameters::InjectExtra(plat::Context& sceneContext) {
    sceneContext.Injection().Bind<ITitanRecorder>().To<TitanRecorder>().ToSingleton();
    // The binder needs a GameContext, so in a scene context of another kind the recorder is still
    // bound but the dialog is not.
    if (auto* context = dynamic_cast<kestrel::context::GameContext*>(&sceneContext)) {
        DialogBinder dialogs(*context);
        dialogs.BindDialog<ITitanLevelEndDialog, TitanLevelEndDialog, TitanLevelEndDialogMediator,
                           TitanLevelEndDialogProxy>("Dialogs/LevelEnd/TitanLevelEndDialog");
    }
    LevelParameters::InjectExtra(sceneContext);
}

// --- TitanLevelEnder ---

bool TitanLevelEnder::TitanStanding() const {
    // A grid without titans also answers false, and ForceEnded and Victory both turn that into
    // true.
    for (const auto& titan : Titans(*Grid))
        if (!titan->Dead()) return true;
    return false;
}

void TitanLevelEnder::EndLevel(bool win) {
    // The result and the quests are handled before the dialog is asked to open. The recorder may
    // be absent, in which case only its step is skipped.
    if (plat::Ref<IMetaRecorder> recorder = MetaRecorder()) recorder->RecordResult(win, false);
    UpdateQuests(win);
    Dialog->DirectOpen(win);
}

// --- TitanFightEnd ---

TitanFightEnd TitanFightEnd::Of(const ITitanInstance* battle, std::optional<int> titanHealth, int damage,
                                const ITitansService& service) {
    // Damage and attempts do not depend on the battle, so they are filled before the early return.
    // Without a battle the health, total and stars stay 0, and the dialog then takes its fallen
    // layout.
    TitanFightEnd fight;
    fight.damage = damage;
    fight.attempts = service.RemainingAttempts();
    fight.maxAttempts = service.MaxAttempts();
    if (!battle) return fight;
    fight.totalHitPoints = battle->TotalHitPoints();
    fight.stars = battle->Tier() ? battle->Tier()->Stars() : 0;
    // The guild's figure decides whether the titan lives, the level's figure how much health is
    // shown. With 500 left for the guild and 320 in the level the result is 320; a level health of
    // -15 is raised to 0. Without a level health the value stays 0.
    if (titanHealth && battle->RemainingHitPoints() >= 1) fight.remainingHealth = std::max(0, *titanHealth);
    return fight;
}

// --- TitanLevelEndDialog ---

void TitanLevelEndDialog::Init(const std::string& titanName, const TitanFightEnd& fight, std::function<void()> onExit,
                               std::function<void()> onRetry) {
    const bool alive = fight.remainingHealth > 0;
    // A plain pointer into one of the two layouts, which the Ref fields hold. RollBannerDown and
    // DisableButtons rely on it and do nothing to the layout while it is null, so Init has to come
    // before them.
    usingParts_ = alive ? titanAliveParts.Get() : titanDeadParts.Get();
    if (titanAliveParts) titanAliveParts->GameObject().SetActive(alive);
    if (titanDeadParts) titanDeadParts->GameObject().SetActive(!alive);
    if (!usingParts_) return;
    TitanLevelEndDialogParts& parts = *usingParts_;
    if (parts.titanName) parts.titanName->SetText(titanName);
    // Star objects are lit from the front: with 3 stars, indices 0 to 2 are on and the rest off.
    for (std::size_t i = 0; i < parts.titanStars.size(); ++i)
        if (parts.titanStars[i]) parts.titanStars[i]->SetActive(static_cast<int>(i) < fight.stars);
    // The fill is a fraction of the total, so 320 of 1000 gives 0.32. The test on the total avoids
    // a division by zero when there was no battle.
    if (parts.titanHealthBar)
        parts.titanHealthBar->SetFillAmount(fight.totalHitPoints > 0 ? static_cast<float>(fight.remainingHealth) /
                                                                           static_cast<float>(fight.totalHitPoints)
                                                                     : 0.0f);
    if (parts.titanHealthText)
        parts.titanHealthText->SetText(std::to_string(fight.remainingHealth) + " / " +
                                       std::to_string(fight.totalHitPoints));
    if (parts.damageText) parts.damageText->SetText(std::to_string(fight.damage));
    if (parts.attemptsText)
        parts.attemptsText->SetText(std::to_string(fight.attempts) + " / " + std::to_string(fight.maxAttempts));
    // The live button and its inactive twin below use opposite tests on the attempts, so a layout
    // that has both shows exactly one of them.
    if (parts.retryButton) {
        parts.retryButton->GameObject().SetActive(fight.attempts > 0);
        // Init runs again when the dialog is opened again; without this the callbacks of an
        // earlier opening would fire along with the new one.
        parts.retryButton->onClick.RemoveAllListeners();
        parts.retryButton->onClick.AddListener(this, [onRetry] {
            if (onRetry) onRetry();
        });
    }
    if (parts.retryButtonInactive) parts.retryButtonInactive->SetActive(fight.attempts <= 0);
    if (parts.exitButton) {
        parts.exitButton->onClick.RemoveAllListeners();
        parts.exitButton->onClick.AddListener(this, [onExit] {
            if (onExit) onExit();
        });
    }
    // Popups start at scale zero and are grown by RollBannerDown, which therefore has to follow
    // Init.
    for (const auto& popup : parts.popups)
        if (popup) popup->Transform().SetLocalScale(glm::vec3(0.0f));
    if (devStatsContainer) devStatsContainer->SetActive(false);
}

void TitanLevelEndDialog::AddTitan(ITitanView& titan) {
    if (!titanRoot) return;
    plat::GameObject& object = titan.GameObject();
    object.SetLayer(Layers::OverlayTop().Index(), true);
    plat::Transform& transform = object.Transform();
    transform.SetParent(titanRoot.Get(), false);
    transform.SetLocalPosition(glm::vec3(0.0f));
    transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Dividing by the dialog's world scale cancels it out: at a dialog scale of 2 the local scale
    // becomes 0.11, which comes to 0.22 again as long as titanRoot adds no scale of its own. A
    // scale of zero is replaced by 1 to keep the division valid.
    const float dialogScale = GameObject().Transform().LossyScale().x;
    transform.SetLocalScale(glm::vec3(0.22f / (dialogScale != 0.0f ? dialogScale : 1.0f)));
    // Over the dialog: every order moves above the canvas's own.
    plat::Ref<plat::Canvas> canvas = GameObject().GetComponentInParent<plat::Canvas>();
    // The same offset is added to all orders, so the titan's parts keep their order among
    // themselves. On a canvas at 10 the offset is 11, and parts at 0 and 3 move to 11 and 14.
    const int above = (canvas ? canvas->SortingOrder() : 0) + 1;
    for (const auto& setter : object.GetComponentsInChildren<kestrel::util::SortingLayerSetter>(true))
        setter->SetSortingOrder(setter->SortingOrder() + above);
    for (const auto& renderer : object.GetComponentsInChildren<plat::SpriteRenderer>(true))
        renderer->sortingOrder += above;
}

void TitanLevelEndDialog::RollBannersUp() {
    // Both layouts are rolled up because this runs in OnPreOpen, before Init has chosen the one
    // for this opening.
    for (TitanLevelEndDialogParts* parts : {titanAliveParts.Get(), titanDeadParts.Get()})
        if (parts && parts->rollingBanner) parts->rollingBanner->RollUp();
}

plat::Ref<plat::Promise<>> TitanLevelEndDialog::RollBannerDown() {
    // Callers get a finished promise when there is no banner, so they can chain on the result
    // without a null check. The popups are not animated in that case.
    if (!usingParts_ || !usingParts_->rollingBanner) return plat::ResolvedPromise();
    plat::Ref<plat::Promise<>> rolled = usingParts_->rollingBanner->Roll();
    // The list and the tween settings are copied into the callback, so it does not depend on which
    // layout usingParts_ points at when the banner has finished.
    std::vector<plat::Ref<plat::GameObject>> popups = usingParts_->popups;
    const kestrel::util::Tween tween = popupTween;
    rolled->Then(this, [popups, tween] {
        for (std::size_t i = 0; i < popups.size(); ++i) {
            if (!popups[i]) continue;
            // The delay grows with the index: at 0.1 the first three popups start 0, 0.1 and 0.2
            // after the banner is down. An empty slot is skipped but still uses up its delay. An
            // easing without an engine counterpart leaves the tween's own default.
            plat::Tween scale =
                plat::tween::Scale(plat::Tweens(), popups[i]->Transform(), glm::vec3(1.0f), tween.duration);
            if (auto ease = kestrel::util::ToEngineEase(tween.easing)) scale.SetEase(*ease);
            scale.SetDelay(tween.delay * static_cast<float>(i)).SetRealTime();
        }
    });
    return rolled;
}

void TitanLevelEndDialog::DisableButtons() {
    if (!usingParts_) return;
    if (usingParts_->retryButton) usingParts_->retryButton->SetInteractable(false);
    if (usingParts_->exitButton) usingParts_->exitButton->SetInteractable(false);
}

// --- TitanLevelEndDialogMediator ---

plat::Ref<plat::Promise<>> TitanLevelEndDialogMediator::OnPreOpen(bool reshow) {
    DropIssueTrail();
    // Clears the guard that OnRestart sets, so a dialog that is opened again can be left again.
    leaving = false;
    const bool speedChanged = SaveSpeedSetting();
    view->RollBannersUp();
    StopMusic(0.2f);
    PlaySound(view->openSound);
    // Stands for the whole chain of posting, saving and the base's own opening step. Both the
    // success and the failure branch resolve it only after DialogMediator::OnPreOpen is done.
    auto done = plat::MakePromise<>();
    // The fight's damage reaches the guild before the dialog shows what is left of the titan.
    TitansService->AddDamage(Recorder->TotalDamage())
        ->Then(this,
               [this, reshow, speedChanged, done] {
                   // The save is waited for only if the speed setting has changed; otherwise a
                   // finished promise keeps the chain in one shape.
                   plat::Ref<plat::Promise<>> saved = speedChanged ? SaveNow() : plat::ResolvedPromise();
                   saved->Then(this, [this, reshow, done] {
                       DialogMediator::OnPreOpen(reshow)->Then(this, [done] { done->Resolve(); });
                   });
               })
        .Fail(this, [this, reshow, done](const plat::Error& failure) {
            // The damage could not be posted: the dialog still opens, so that the player can leave the fight.
            kestrel::debug::Log::Warning("[TitanLevelEndDialog] The fight's damage was not posted: " + failure.What());
            DialogMediator::OnPreOpen(reshow)->Then(this, [done] { done->Resolve(); });
        });
    return done;
}

void TitanLevelEndDialogMediator::OnOpen() {
    LevelEndDialogMediator::OnOpen();
    // Data is read only after a first dispatch. A null battle is allowed from here on: the name
    // stays empty, the figures fall back to zeros and no analytics are sent.
    TitanInstancePtr battle =
        TitansService->CurrentTitan().HasDispatched() ? TitansService->CurrentTitan().Data() : nullptr;
    std::optional<int> titanHealth;
    const std::vector<plat::Ref<ITitanView>> titans = Titans(*Grid);
    // With several titans no single health would stand for the fight, so the value is left empty
    // unless there is exactly one.
    if (titans.size() == 1) titanHealth = titans.front()->Health();
    const TitanFightEnd fight = TitanFightEnd::Of(battle.Get(), titanHealth, Recorder->TotalDamage(), *TitansService);
    std::string name;
    if (battle && battle->Titan()) name = Lang ? Lang->Get(battle->Titan()->TitanName()) : battle->Titan()->TitanName();
    view->Init(name, fight, [this] { Exit(true); }, [this] { OnRestart(); });
    if (battle) SendAnalytics(*battle);
    // Comes after Init, which selects the layout and shrinks the popups this call grows. Nothing
    // waits for the returned promise.
    view->RollBannerDown();
}

void TitanLevelEndDialogMediator::OnRestart() {
    // A second tap, or a tap while the dialog is already closing, must not dispatch the restart
    // twice.
    if (leaving || IsClosing()) return;
    leaving = true;
    view->DisableButtons();
    // The restart is dispatched from the close callback, after DoClose, so the level does not
    // start over while the dialog is still closing.
    Close(std::function<void()>([this] {
        DoClose();
        Restart->Dispatch();
    }));
}

void TitanLevelEndDialogMediator::SendAnalytics(const ITitanInstance& battle) {
    if (!Analytics) return;
    // Facts without a source are sent as an empty name or 0 and not left out. titanRank carries
    // the tier's stars, and titanStartHp the battle's total hit points, not the health the titan
    // had when this fight began.
    TitanFightFacts facts;
    facts.titanType = battle.Titan() ? battle.Titan()->TitanName() : std::string();
    facts.period = battle.Period();
    facts.titanRank = battle.Tier() ? battle.Tier()->Stars() : 0;
    facts.titanStartHp = battle.TotalHitPoints();
    facts.numberOfTurns = GameRecorder->RollCount();
    facts.damageDealt = Recorder->TotalDamage();
    facts.swordHits = Recorder->SwordHits();
    facts.playerPower = LevelStrength ? LevelStrength->TeamPower() : 0;
    facts.skillUses = TitanSkillUses(GameRecorder->Counters());
    Analytics->Get<TitanLevelComplete>()->Send(facts);
}

}  // namespace Harrowdel
