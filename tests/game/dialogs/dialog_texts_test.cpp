// Every dialog, opened in each written language on the narrowest, the reference and the widest screens, shows its
// texts whole: nothing truncated, past its box or off the screen, no two texts over each other, and nothing set below
// the body size. A new dialog joins by adding a row to kDialogs (and its registration to the fixture's context).
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "dialog_fixture_quests.h"
#include "game/app/update/force_update_dialog.h"
#include "game/data/feature_records.h"
#include "game/dialogs/account_dialog.h"
#include "game/dialogs/account_dialogs.h"
#include "game/dialogs/languages_dialog.h"
#include "game/dialogs/migration_dialog.h"
#include "game/dialogs/options_dialog.h"
#include "game/dialogs/prompt_dialog.h"
#include "game/dialogs/rate_dialog.h"
#include "game/dialogs/version_notice_dialog.h"
#include "game/guilds/screens/banner_select_dialog.h"
#include "game/level/dialogs/level_end_dialogs.h"
#include "game/level/dialogs/occupant_info_dialog.h"
#include "game/level/dialogs/pause_menu_mediator.h"
#include "game/level/dialogs/revive_dialog.h"
#include "game/level/monsters/monster_skills.h"
#include "game/localization/lang.h"
#include "game/meta/credits/credits_dialog.h"
#include "game/meta/dice/box/dice_box_view.h"
#include "game/meta/dice/info/dice_info_mediator.h"
#include "game/meta/invite/invite_promotion_dialog.h"
#include "game/quests/journal/campfire_dialog.h"
#include "game/quests/journal/journal_dialog.h"
#include "game/quests/screens/quest_dialog.h"
#include "game/quests/screens/quest_entries.h"
#include "game/shop/boosters/booster_dialogs.h"
#include "game/shop/currency/hard_currency_shop.h"
#include "game/shop/energy/energy_shop.h"
#include "game/shop/missing_resources_dialog.h"
#include "game/shop/purchase/pending_purchase_dialog.h"
#include "game/timed/bulletin/bulletin_board.h"
#include "game/timed/calendar/calendar_dialog.h"
#include "game/titans/screens/titan_reward.h"
#include "game/tournaments/screens/friends_leaderboard_dialog.h"
#include "game/tournaments/screens/highscore_dialog.h"
#include "platform/scene/rect_transform.h"
#include "platform/text/text_layout.h"
#include "platform/ui/canvas.h"
#include "platform/ui/mask.h"
#include "platform/ui/selectable.h"

namespace Harrowdel::testing {
namespace {

// Used for the box and for the screen's edges. The overlap check allows no slack.
constexpr float kSlack = 1.0f;      // canvas units a glyph may reach past its box through rounding
// Compared with a tolerance of 0.01, so a size of 33.995 passes and 33.98 does not.
constexpr float kBodySize = 34.0f;  // the smallest text size the art allows

// One dialog under test. The promise from open stays pending while the dialog is up, and object
// may give null when nothing was made, so a caller has to check it before use. The name also ends
// up in test names and screenshot files, so two rows must not share one.
struct DialogRow {
    const char* name;
    std::function<CloseActionPromise(DialogFixture&)> open;
    // The open dialog's object.
    std::function<plat::GameObject*(DialogFixture&)> object;
};

template <class I, class P, class... A>
DialogRow Row(const char* name, A... arguments) {
    return {name, [arguments...](DialogFixture& f) { return f.Get<I>()->DirectOpen(arguments...); },
            [](DialogFixture& f) -> plat::GameObject* {
                // The instance is looked up at the time of the call, not when the row is built.
                // While there is none the row answers null, which the test reports as a dialog
                // that did not open.
                auto instance = plat::Cast<P>(f.Get<I>())->Instance();
                return instance ? &instance->GameObject() : nullptr;
            }};
}

// A current offer with the longest texts of the Chinese offers: the failure bundle, the spring gold or the Panda.
class ProbeOffer : public plat::Object, public IOfferInstance {
  public:
    // The title, subtitle and description are handed on as given; the rows pass keys such as
    // "OfferPandaTitle". The group and the offer are filled in while still mutable and then stored
    // as pointers to const, since the interface hands out nothing else.
    ProbeOffer(const std::string& title, const std::string& subtitle, const std::string& description,
               Offers::OfferContents contents, std::string dice)
        : dice_(std::move(dice)) {
        auto group = std::make_shared<Offers::OfferGroup>();
        group->id = "probe";
        group->title = title;
        group->subtitle = subtitle;
        group->description = description;
        group->optionalSettings = {"title", "subtitle", "description"};
        auto offer = std::make_shared<Offers::Offer>();
        offer->id = "probe_offer";
        offer->iap = std::make_shared<IAPInfo>();
        offer->iap->ingameId = "offer.probe";
        offer->contents = std::move(contents);
        group_ = group;
        offer_ = offer;
    }
    const std::shared_ptr<const Offers::OfferGroup>& Group() const override { return group_; }
    const std::shared_ptr<const Offers::Offer>& Offer() const override { return offer_; }
    const std::string& Dice() const override { return dice_; }
    kestrel::util::DateTime LastPromotedAt() const override { return {}; }
    bool CanBeShown() const override { return true; }
    // A day and a quarter, thus 30 hours. The value is fixed and does not run down, so the
    // remaining time a dialog writes is the same in each run and each screenshot.
    kestrel::util::TimeSpan TimeLeft() const override {
        return kestrel::util::TimeSpan(kestrel::util::kTicksPerDay + kestrel::util::kTicksPerDay / 4);
    }
    void SetAsPromoted() override {}
    // These getters return references into the group, the offer and this object, so they hold no
    // longer than the offer does.
    const std::string& GroupId() const override { return group_->id; }
    const std::string& OfferId() const override { return offer_->id; }
    const std::string& DiceName() const override { return dice_; }

  private:
    std::shared_ptr<const Offers::OfferGroup> group_;
    std::shared_ptr<const Offers::Offer> offer_;
    std::string dice_;
};

// An offer dialog made from its template as the offers' provider makes it: under the overlay, injected, then opened.
DialogRow OfferRow(const char* name, std::string path, OfferDialogArgs args) {
    // The slot is shared by both functions of the row and by copies of the row: what open stores
    // there, object finds. It starts empty, and an empty slot is how object knows that nothing has
    // been made.
    auto made = std::make_shared<plat::Ref<Offers::OfferDialog>>();
    return {name,
            [made, path, args](DialogFixture& f) {
                // The dialog is made on the first open and used again by later opens of the same
                // row. A row must therefore not be carried over to another fixture, whose overlay
                // would not be the parent of the stored dialog.
                if (!*made) {
                    kestrel::io::PrefabHandle<> handle = f.context->resources->LoadPrefab(path);
                    // The overlay's owner scope is made current before the template is
                    // instantiated, so that the dialog is created within it; the scope ends with
                    // this block.
                    plat::Scope::Use use(f.context->overlay->OverlayTransform().OwnerScope());
                    plat::Ref<plat::GameObject> object = handle.Get(false, &f.context->overlay->OverlayTransform());
                    *made = object ? object->GetComponent<Offers::OfferDialog>() : plat::Ref<Offers::OfferDialog>();
                    // Injection has to come between making the dialog and DirectOpen below. It is
                    // left out when the template gave no object or the object has no OfferDialog,
                    // as there is nothing to inject into.
                    if (*made) f.context->Injection().Inject(**made);
                }
                // With no dialog the row still returns a promise, one refused for this path, and
                // the test then stops at its check that the dialog opened.
                return *made ? (*made)->DirectOpen(args) : StandaloneRefused(path);
            },
            [made](DialogFixture&) -> plat::GameObject* { return *made ? &(*made)->GameObject() : nullptr; }};
}

// The numbers are gold, diamonds, rolls, then after the dice its shards and evolution. They are
// plain ints, so a swap compiles. The shard offer passes 1000, 40, 0, "Panda", 60, 0: 1000 gold,
// 40 diamonds, no rolls and 60 shards.
OfferDialogArgs ProbeArgs(const std::string& title, const std::string& subtitle, const std::string& description,
                          int gold, int diamonds, int rolls, const std::string& dice, int shards, int evolution) {
    Offers::OfferContents contents;
    contents.gold = gold;
    contents.diamonds = diamonds;
    contents.wyrdlots = rolls;
    // No dice is written as an empty name by the rows. The contents need DICE_NONE for that, while
    // the offer itself is given the name as it came.
    contents.dice = dice.empty() ? Offers::DICE_NONE : dice;
    contents.shards = shards;
    contents.evolution = evolution;
    return {plat::New<ProbeOffer>(title, subtitle, description, contents, dice), OfferPurchasePath::Promo};
}

// A purchase given up at start-up, with its order's details and the most it can hold.
PendingPurchaseDialogArgs FailedPurchase() {
    // Purchase 2 of 3, so a dialog that writes its place in the row has numbers to show. The texts
    // are set here directly and need no language table, which lets the row be built without a
    // fixture.
    PendingPurchaseDialogArgs args;
    args.purchaseNumber = 2;
    args.totalNumberOfPurchases = 3;
    args.status = PendingPurchaseStatus::Failed;
    args.name = "1980 Diamonds";
    args.productId = "diamonds_1980";
    args.transactionId = "3a27ec8d-d5a2-423b-923b-2e6fc735a558";
    args.gold = 5000;
    args.diamonds = 1980;
    return args;
}

// The prompt a player sees when leaving the game, with the texts its opener passes already localised.
PromptDialogArgs ExitPrompt(ILang& lang) {
    // The texts are looked up here, so a live language is needed. That is why the prompt has a row
    // written out by hand: Row copies its arguments before a fixture and its language exist.
    PromptDialogArgs args;
    args.title = lang.ExitGameTitle();
    args.body = lang.ExitGameText();
    args.primary = lang.Yes();
    args.secondary = lang.Cancel();
    args.defaultOption = PromptOption::Secondary;
    return args;
}

RulesDialogArgs TournamentRulesArgs() {
    // Nothing is looked up here, so unlike the exit prompt these arguments can be fixed when the
    // row is built.
    RulesDialogArgs args;
    args.title = "Tournament";
    args.rules = {"TournamentRulesAll", "TournamentRuleScoreMultiplier", "TournamentRuleMultiplierReset"};
    return args;
}

// A vampire on the grid that has lost a heart, with a buff, a skill and a recipe row: every section the dialog has.
plat::Ref<ITileOccupantView> HeartbreakerVampire(DialogFixture& f) {
    auto settings = plat::New<MonsterSettings>();
    settings->attackStrength = 3;
    settings->initialHealth = 5;
    settings->initialArmor = 2;
    auto skill = plat::New<MonsterSkill>();
    skill->name = "DrainLife";
    skill->duration = 3;
    skill->overrideSkillDescriptionKey = "OccupantDamage3Recipe";
    // The skill is wrapped as an already loaded resource and set on the handle next to its path,
    // so the handle carries the skill built here with its long description key.
    auto loaded = std::make_shared<kestrel::io::Resource<MonsterSkill>>();
    loaded->value = skill;
    settings->skillHandle.handle = "skills/drain_life";
    settings->skillHandle.SetResourceContainer(loaded);
    settings->occupantInfoSettings.overrideSkillKey = "OccupantTitanBuff";
    auto vampire = f.MakeMonster("ValentineVampire", settings, 12, 6);
    // A status takes finished text, so the key is looked up first. The same key goes unresolved
    // into overrideSkillKey above, which is a key by its name and its use here.
    vampire->AddStatus(plat::New<RageStatus>(1, f.Get<ILang>()->Get("OccupantTitanBuff")));
    return vampire;
}

MetaMessage CompletedMessage() {
    MetaMessage message;
    message.id = "completed";
    message.title = "Completed";
    message.description = "CompletedMessage";
    // The opposite order to GameResources, which takes gold first: 30 diamonds here. Both take
    // plain ints, so the compiler will not notice a mix-up.
    message.reward = ResourceReward(30, 120);  // diamonds first
    message.titleColor.color = {0.290f, 0.184f, 0.118f, 1};
    message.descriptionColor.color = {0.169f, 0.114f, 0.078f, 1};
    return message;
}

// The main menu's quest widget as the strip holds it: the plate's card at the foot of the screen with the quest that
// sorts first in its one row.
DialogRow QuestWidget() {
    // Shared by both functions, as in OfferRow: open stores the canvas and object returns it. The
    // slot also keeps the canvas referenced after open has returned.
    auto built = std::make_shared<plat::Ref<plat::GameObject>>();
    return {"quest widget",
            [built](DialogFixture& f) -> CloseActionPromise {
                auto canvas = plat::GameObject::CreateUi("QuestWidget");
                canvas->AddComponent<plat::Canvas>();
                canvas->AddComponent<plat::CanvasScaler>();
                // Anchored from corner to corner, the canvas's own rectangle spans the screen. The
                // test measures the row's object as the screen, so the canvas has to be what
                // object returns, not the card.
                auto& screen = dynamic_cast<plat::RectTransform&>(canvas->Transform());
                screen.SetAnchorMin({0, 0});
                screen.SetAnchorMax({1, 1});
                auto card = plat::GameObject::CreateUi("Card", &canvas->Transform());
                auto& rect = dynamic_cast<plat::RectTransform&>(card->Transform());
                // Both anchors sit at the middle of the bottom edge, so the card keeps its 512 by
                // 172 units on each screen and is moved up by 120 from there.
                rect.SetAnchorMin({0.5f, 0});
                rect.SetAnchorMax({0.5f, 0});
                rect.SetSizeDelta({512, 172});
                rect.SetAnchoredPosition({0, 120});
                auto container = card->AddComponent<QuestContainer>();
                // The three template paths are set before Init and AddQuest, the calls that put
                // the container to work.
                container->dailyQuestPrefab.SetPath("templates/quests/menu_row");
                container->gold.SetPath("templates/quests/reward_gold");
                container->experience.SetPath("templates/quests/reward_experience");
                container->Init(f.context->resources.Get(), f.Get<ILang>(), nullptr, nullptr);
                std::vector<QuestEntry> entries = ActiveQuestEntries(*f.context->quests);
                // Relies on the fixture's quests having at least one active entry: front() on an
                // empty list is undefined. The click handler does nothing, since the row is looked
                // at and not pressed.
                container->AddQuest(entries.front(), kestrel::io::PrefabHandle<>(),
                                    QuestRowClick(container.Get(), [](const plat::Ref<QuestComponent>&) {}));
                *built = canvas;
                // A widget has no answer to give. This promise is not resolved by anyone, so the
                // widget passes the test's check that an open dialog is still pending.
                return plat::MakePromise<std::string>();
            },
            [built](DialogFixture&) -> plat::GameObject* { return *built ? built->Get() : nullptr; }};
}

// A daily leaderboard of three tiers: the best ten, the next forty and the rest, the player in the middle one, with
// rivals whose names and scores are as long as they come.
HighscoreSections DailyLeaderboard(DialogFixture& f) {
    // The reward's numbers come as diamonds, gold, rolls, while GameResources below wants gold
    // first. The gold tier's 120, 5000, 3 thus becomes 5000 gold, 120 diamonds and 3 rolls.
    auto tier = [&f](const char* look, int best, int worst, int diamonds, int gold, int rolls) {
        Tier made;
        made.ornament.SetPath(std::string("sprites/tier_") + look + "_ornament");
        made.background.SetPath(std::string("sprites/tier_") + look + "_background");
        made.listItem.SetPath(std::string("sprites/tier_") + look + "_list_item");
        made.best = best;
        made.worst = worst;
        made.gachaRolls = rolls;
        made.nameColor = plat::Color{0.169f, 0.114f, 0.078f, 1.0f};
        made.rankColor = made.nameColor;
        // Loads what the three paths name, so it has to follow them. It needs the fixture's
        // resources, which is why the board is built when the dialog opens and not with the row.
        made.LoadResources(*f.context->resources);
        Reward reward(GameResources(gold, diamonds), 0, rolls);
        return std::make_pair(made, reward);
    };
    auto row = [](const char* name, int score, int position, bool local) {
        auto rank = std::make_shared<Rank>(name, score, position);
        plat::Ref<ISocialProfile> profile = plat::New<SocialProfile>(name, name, "owl");
        // The player's own row goes without a profile and is told apart by the local flag; the
        // rivals carry one made from their name.
        return RankProfilePair(rank, local ? plat::Ref<ISocialProfile>() : profile, local);
    };
    auto [gold, goldReward] = tier("gold", 1, 10, 120, 5000, 3);
    auto [silver, silverReward] = tier("silver", 11, 50, 40, 2000, 0);
    auto [wood, woodReward] = tier("wood", 51, 1000, 0, 500, 0);
    // A section repeats its tier's bounds, and the ranges join without a gap: 1 to 10, 11 to 50,
    // 51 to 1000. The last argument is the place of the player's row within the section, counted
    // from 0, or -1 where the player is absent. "me" is the second silver row, hence 1.
    return {LeaderboardSection(gold, goldReward, 0, 1, 10,
                               {row("Player 1234567", 1234567, 1, false), row("Sir Wendelin O", 98000, 2, false)}, -1),
            LeaderboardSection(silver, silverReward, 1, 11, 50,
                               {row("Player 7654321", 5000, 11, false), row("me", 4990, 12, true)}, 1),
            LeaderboardSection(wood, woodReward, 2, 51, 1000, {row("Player 1000001", 10, 51, false)}, -1)};
}

// Three friends and the player, the longest name a rename allows among them.
FriendsLeaderboardPtr FriendsBoard() {
    auto board = std::make_shared<FriendsLeaderboardData>("Daily", 16, kestrel::util::DateTime{});
    // Positions are written out and not worked out from the scores, so a new row has to keep both
    // in step: the higher score at the lower position. Here the player has a profile as well as
    // the local flag.
    auto row = [&board](const char* name, int score, int position, bool local) {
        plat::Ref<ISocialProfile> profile = plat::New<SocialProfile>(name, name, "owl");
        board->AddEntry(RankProfilePair(std::make_shared<Rank>(name, score, position), profile, local));
    };
    row("Sir Wendelin O", 1234567, 1, false);
    row("Player 7654321", 98000, 2, false);
    row("me", 5000, 3, true);
    row("Player 1000001", 10, 4, false);
    return board;
}

// A row keeps the dialog it opened, so each case opens its dialog through rows of its own (many cases share a
// process); Dialogs() gives the names.
std::vector<DialogRow> MakeDialogs() {
    // A case refers to its dialog by the index in this list, so two calls must give the same
    // order. They do, as nothing here depends on a fixture or on earlier calls; what needs one
    // sits inside the functions and runs when the row is opened.
    return {
        Row<IProbeDialog, ProbeProxy>("probe", std::string("ExitGameText")),
        Row<IStackedProbeDialog, StackedProbeProxy>("stacked probe", std::string("LanguagesTitle")),
        {"prompt", [](DialogFixture& f) { return f.Get<IPromptDialog>()->DirectOpen(ExitPrompt(*f.Get<ILang>())); },
         [](DialogFixture& f) -> plat::GameObject* {
             auto instance = plat::Cast<PromptDialogProxy>(f.Get<IPromptDialog>())->Instance();
             return instance ? &instance->GameObject() : nullptr;
         }},
        Row<IRulesDialog, RulesDialogProxy>("rules", TournamentRulesArgs()),
        Row<IPauseMenu, PauseMenuProxy>("pause menu"),
        Row<IBannerSelectDialog, BannerSelectDialogProxy>("banner select"),
        // A titan battle's five chests, won and lost.
        Row<ITitanRewardDialog, TitanRewardDialogProxy>("titan reward victory", ProbeTitanBattle(true)),
        Row<ITitanRewardDialog, TitanRewardDialogProxy>("titan reward defeat", ProbeTitanBattle(false)),
        {"occupant info",
         [](DialogFixture& f) { return f.Get<IOccupantInfoDialog>()->DirectOpen(HeartbreakerVampire(f)); },
         [](DialogFixture& f) -> plat::GameObject* {
             auto instance = plat::Cast<OccupantInfoDialogProxy>(f.Get<IOccupantInfoDialog>())->Instance();
             return instance ? &instance->GameObject() : nullptr;
         }},
        Row<IDiceInfoDialog, DiceInfoDialogProxy>("dice info", Harrowdel::DiceInfo()),
        Row<IOptionsDialog, OptionsDialogProxy>("options"),
        Row<IRateDialog, RateDialogProxy>("rate"),
        // The quest list with a claimable daily quest, one of the day's draws and a step quest, and the widget.
        Row<IQuestDialog, QuestDialogProxy>("quests"),
        QuestWidget(),
        // The journal on its diary, and the campfire reader on a story page and on a note.
        Row<IJournalDialog, JournalDialogProxy>("journal", JournalDialogTabType::Diary),
        Row<ICampfireDialog, CampfireDialogProxy>("campfire story page", CampfireDialogArgs{2, true}),
        Row<ICampfireDialog, CampfireDialogProxy>("campfire note", CampfireDialogArgs{2, false}),
        Row<ICreditsDialog, CreditsDialogProxy>("credits"),
        Row<IFacebookInvitePromotionDialog, FacebookInvitePromotionDialogProxy>("invite promotion"),
        Row<IMessageEventDialog, MessageEventDialogProxy>("message event", CompletedMessage()),
        Row<IDeleteAccountDialog, DeleteAccountDialogProxy>("delete account"),
        Row<ISocialLinksDialog, SocialLinksDialogProxy>("social links"),
        Row<IAppleLoginDialog, AppleLoginDialogProxy>("apple login"),
        Row<IFacebookLoginDialog, FacebookLoginDialogProxy>("facebook login"),
        Row<IOptionsFacebookDialog, OptionsFacebookDialogProxy>("options facebook"),
        Row<ILanguagesDialog, LanguagesDialogProxy>("languages"),
        Row<IAccountDialog, AccountDialogProxy>("account", AccountDialogArgs{true, true, true, true, {}}),
        Row<IMigrationDialog, MigrationDialogProxy>(
            "migration", std::string("Harrowdel X.Y.Z"),
            MigrationMessages{{"Next", "Welcome to Harrowdel X.Y.Z! Special events bring seasonal levels."},
                              {"Cheers", "Here are some diamonds to celebrate!"}},
            GameResources(0, 10)),
        // The notice of an update with three pages, on its first page.
        {"version notice",
         [](DialogFixture& f) {
             // The notice is put together from the fixture's language at opening time, so each
             // language brings its own pages and not those of the language that happened to run
             // first.
             return f.Get<IVersionNoticeDialog>()->DirectOpen(VersionNotice::For(*f.Get<ILang>(), AppVersion{2, 9, 0}));
         },
         [](DialogFixture& f) -> plat::GameObject* {
             auto instance = plat::Cast<VersionNoticeDialogProxy>(f.Get<IVersionNoticeDialog>())->Instance();
             return instance ? &instance->GameObject() : nullptr;
         }},
        Row<IForceUpdateDialog, ForceUpdateDialogProxy>("force update", ForceUpdateDialog::Mode::ForceUpdate),
        Row<IForceUpdateDialog, ForceUpdateDialogProxy>("update available", ForceUpdateDialog::Mode::UpdateAvailable),
        Row<IDiceBox, DiceBoxProxy>("dice box", DiceBoxArgs::Create(DiceBoxMode::View, nullptr)),
        Row<IEnergyShopDialog, EnergyShopDialogProxy>("energy shop", EnergyShopArgs::AsDialog()),
        Row<IEnergyShopDialog, EnergyShopDialogProxy>("energy shop as a step", EnergyShopArgs::AsSubDialog()),
        {"missing resources",
         [](DialogFixture& f) {
             auto dialog = f.Get<IMissingResourcesDialog>();
             // This dialog's DirectOpen takes no arguments, so what is missing has to be set
             // before it: 70 gold and 7 diamonds.
             dialog->SetMissingResources(GameResources(70, 7));
             return dialog->DirectOpen();
         },
         [](DialogFixture& f) -> plat::GameObject* {
             auto instance = plat::Cast<MissingResourcesDialogProxy>(f.Get<IMissingResourcesDialog>())->Instance();
             return instance ? &instance->GameObject() : nullptr;
         }},
        // A store that knows only the boosters: the packs without prices, no shard offers and no special offers.
        Row<IHardCurrencyShopDialog, HardCurrencyShopDialogProxy>("shop diamonds", ShopTab::Diamond),
        Row<IHardCurrencyShopDialog, HardCurrencyShopDialogProxy>("shop gold", ShopTab::Gold),
        Row<IHardCurrencyShopDialog, HardCurrencyShopDialogProxy>("shop shards", ShopTab::Shard),
        Row<IHardCurrencyShopDialog, HardCurrencyShopDialogProxy>("shop special", ShopTab::Special),
        Row<IPendingPurchaseDialog, PendingPurchaseDialogProxy>("pending purchase failed", FailedPurchase()),
        Row<IBoosterDialog, BoosterDialogProxy>("booster", BoosterDialogArgs{true}),
        Row<IBoosterDialog, BoosterDialogProxy>("booster as a gift", BoosterDialogArgs{false}),
        Row<IPermanentBoosterDialog, PermanentBoosterDialogProxy>("permanent booster"),
        Row<ICalendarDialog, CalendarDialogProxy>("calendar", false),
        OfferRow(
            "gold offer", "Dialogs/Offers/GoldOfferDialog",
            ProbeArgs("OfferWeeklyTitle", "OfferSpringGoldSubtitle", "OfferWeeklyDescription", 8000, 0, 0, "", 0, 0)),
        OfferRow(
            "special offer", "Dialogs/Offers/SpecialOfferDialog",
            ProbeArgs("OfferFailureTitle", "OfferFailureSubtitle", "OfferFailureDescription", 2500, 120, 2, "", 0, 0)),
        OfferRow(
            "dice offer", "Dialogs/Offers/DiceOfferDialog",
            ProbeArgs("OfferPandaTitle", "OfferPandaSubtitle", "OfferPandaDescription", 2000, 0, 0, "Panda", 0, 2)),
        OfferRow("dice shard offer", "Dialogs/Offers/DiceOfferDialog",
                 ProbeArgs("OfferPandaShardsTitle", "OfferPandaShardsSubtitle", "OfferPandaShardsDescription", 1000, 40,
                           0, "Panda", 60, 0)),
        Row<IBulletinDialog, BulletinDialogProxy>("bulletin board"),
        {"tournament highscore",
         [](DialogFixture& f) {
             // The sections are made from this fixture's resources on each open, so they cannot be
             // copied into the row beforehand.
             return f.Get<ITournamentHighscoreDialog>()->DirectOpen("Daily tournament", DailyLeaderboard(f), nullptr);
         },
         [](DialogFixture& f) -> plat::GameObject* {
             auto instance =
                 plat::Cast<TournamentHighscoreDialogProxy>(f.Get<ITournamentHighscoreDialog>())->Instance();
             return instance ? &instance->GameObject() : nullptr;
         }},
        {"friends leaderboard",
         [](DialogFixture& f) { return f.Get<IFriendsLeaderboard>()->DirectOpen("Daily tournament", FriendsBoard()); },
         [](DialogFixture& f) -> plat::GameObject* {
             auto instance = plat::Cast<FriendsLeaderboardProxy>(f.Get<IFriendsLeaderboard>())->Instance();
             return instance ? &instance->GameObject() : nullptr;
         }},
        // The level's end, opened to stay: a win and a loss that found no treasure, and the revive offer.
        Row<ILevelWinDialog, LevelWinDialogProxy>("level win", false),
        Row<ILevelFailDialog, LevelFailDialogProxy>("level fail", false),
        {"revive",
         [](DialogFixture& f) {
             // The revive services are bound before the dialog is fetched and opened. They are
             // bound here and not for the other rows, so those run without them.
             f.context->BindReviveServices();
             return f.Get<IReviveDialog>()->DirectOpen();
         },
         [](DialogFixture& f) -> plat::GameObject* {
             auto instance = plat::Cast<ReviveDialogProxy>(f.Get<IReviveDialog>())->Instance();
             return instance ? &instance->GameObject() : nullptr;
         }},
    };
}

const std::vector<DialogRow>& Dialogs() {
    // Built once and used for the names and the number of rows. These rows are not opened: some of
    // them keep what they made, and this list lives as long as the process, across many fixtures.
    static const std::vector<DialogRow> rows = MakeDialogs();
    return rows;
}

struct Screen {
    const char* name;
    glm::ivec2 size;
};
// Width by height in pixels. Cases keep pointers into this array, and two suites below pick their
// screen by index, 0 and 2, so an entry put in front or a new order changes what those suites
// test.
const Screen kScreens[] = {{"9x16", {540, 960}}, {"9x21", {540, 1260}}, {"3x4", {720, 960}}};
// Every written table: a new one is checked in every dialog and on every screen as soon as it is built.
const std::vector<std::string>& Languages() {
    // Returned by reference and not as a copy: a case keeps the character pointer of a language
    // from this list, which has to stay valid until the last test has run.
    return Harrowdel::Lang::BuiltInLanguages();
}

struct Shown {
    std::string what;
    // Sorted so that min is the lower left and max the upper right, which the overlap check takes
    // for granted. For a text cut by a mask it is the part that is left.
    glm::vec2 min, max;  // world space
};

// The world rectangle of what the masks above the object let through; empty when none does.
bool MaskedArea(plat::GameObject& object, glm::vec2& min, glm::vec2& max) {
    // Walks up from the parent, so a mask on the object itself does not count. Nested masks are
    // intersected: x from 0 to 100 and from 40 to 200 leaves 40 to 100. Masks that do not meet,
    // such as 0 to 10 and 20 to 30, leave a min of 20 above a max of 10, and callers take that for
    // empty.
    bool masked = false;
    for (plat::Transform* at = object.Transform().Parent(); at; at = at->Parent()) {
        if (!at->GameObject().GetComponent<plat::RectMask>()) continue;
        auto corners = dynamic_cast<plat::RectTransform&>(*at).WorldCorners();
        // Corners 0 and 2 lie opposite each other, which is enough for an upright rectangle.
        // Taking the smaller and larger of each coordinate keeps it sorted when a negative scale
        // mirrors it.
        glm::vec2 a = glm::min(glm::vec2(corners[0]), glm::vec2(corners[2]));
        glm::vec2 b = glm::max(glm::vec2(corners[0]), glm::vec2(corners[2]));
        // The first mask sets the area instead of being combined with it, because the caller
        // passes min and max in without values.
        min = masked ? glm::max(min, a) : a;
        max = masked ? glm::min(max, b) : b;
        masked = true;
    }
    // False means that no mask was found, not that nothing can be seen; min and max are then
    // untouched and must not be read.
    return masked;
}

// What is wrong with the texts under root, one line each. A text that its masks hide, such as a row scrolled out of
// its list or a section beside the one in view, is not shown and not checked; one they cut counts as far as seen.
std::vector<std::string> TextProblems(plat::GameObject& root, glm::vec2 screenMin, glm::vec2 screenMax) {
    // Problems are collected and returned, not reported to the test framework, so that the check
    // can itself be tested on broken dialogs. The overlap check grows with the square of the
    // number of texts, as each one is compared with those before it.
    std::vector<std::string> problems;
    std::vector<Shown> shown;
    for (auto& text : root.GetComponentsInChildren<plat::Text>()) {
        // A text with nothing to show takes up no room, so it can neither fail nor stand in the
        // way of another.
        if (text->VisibleText().empty()) continue;
        std::string what = fmt::format("\"{}\" ({})", text->VisibleText(), text->GameObject().Name());
        const plat::TextLayout* layout = text->Layout();
        if (!layout) {
            // Reported, since there is something to show but no layout for it; the rest of the
            // loop reads the layout and has to be skipped.
            problems.push_back(what + " has no layout");
            continue;
        }
        glm::vec2 box = text->Rect().Size();
        const plat::TextRect& b = layout->bounds;
        if (layout->truncated) problems.push_back(what + " is truncated");
        // The bounds are measured from the box's top left. In a box 400 wide, a text starting at 0
        // may be 401 wide; at 401.5 it is reported. All four sides are checked, as centred or
        // bottom-aligned text can leave its box at the top or left.
        if (b.x < -kSlack || b.y < -kSlack || b.x + b.width > box.x + kSlack || b.y + b.height > box.y + kSlack)
            problems.push_back(fmt::format("{} reaches past its box: {}x{} at ({}, {}) in {}x{}", what, b.width,
                                           b.height, b.x, b.y, box.x, box.y));
        // Looks at the size the layout ended up with, so a text that was shrunk to fit is caught
        // even if its component asks for a larger one.
        if (layout->fontSize + 0.01f < kBodySize)
            problems.push_back(fmt::format("{} is set at {}, below {}", what, layout->fontSize, kBodySize));
        // The shown lines in world space: the box's top-left is the origin, y down.
        plat::Rect rect = text->Rect().Rect();
        // The layout counts y downwards from the top, the rectangle upwards from its bottom, so y
        // is turned over. With rect.y -50 and height 100, a text at b.y 10 and 20 high runs from
        // 20 to 40.
        glm::vec3 a = text->Transform().TransformPoint({rect.x + b.x, rect.y + rect.height - b.y - b.height, 0});
        glm::vec3 c = text->Transform().TransformPoint({rect.x + b.x + b.width, rect.y + rect.height - b.y, 0});
        // Sorted again after the transform, which may mirror the two points.
        Shown entry{what, glm::min(glm::vec2(a), glm::vec2(c)), glm::max(glm::vec2(a), glm::vec2(c))};
        if (glm::vec2 maskMin, maskMax; MaskedArea(text->GameObject(), maskMin, maskMax)) {
            entry.min = glm::max(entry.min, maskMin);
            entry.max = glm::min(entry.max, maskMax);
            // Cut down to nothing, the text is invisible. It leaves before the screen check and is
            // not added to shown, so a row scrolled out of its list does not collide with a button
            // that lies where the row would be.
            if (entry.min.x >= entry.max.x || entry.min.y >= entry.max.y) continue;
        }
        if (entry.min.x < screenMin.x - kSlack || entry.min.y < screenMin.y - kSlack ||
            entry.max.x > screenMax.x + kSlack || entry.max.y > screenMax.y + kSlack)
            problems.push_back(what + " runs off the screen");
        for (const Shown& other : shown) {
            // Two rectangles are apart if one ends where the other begins or earlier, on either
            // axis. Lines from 0 to 40 and from 40 to 80 touch and pass; if the second starts at
            // 39 they overlap.
            bool apart = entry.max.x <= other.min.x || other.max.x <= entry.min.x || entry.max.y <= other.min.y ||
                         other.max.y <= entry.min.y;
            // A pair is reported once, by the text that comes later in the walk.
            if (!apart) problems.push_back(what + " overlaps " + other.what);
        }
        // Added after the comparison, or a text would be found to overlap itself.
        shown.push_back(entry);
    }
    return problems;
}

// Small and cheap to copy, because it owns nothing: an index into the rows and pointers into
// kScreens and Languages(), which both outlive the tests.
struct Case {
    std::size_t dialog;
    const Screen* screen;
    const char* language;
};

// GoogleTest finds this by its name and argument type and uses it in failure messages; otherwise a
// case would be printed as its raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << Dialogs()[c.dialog].name << " on " << c.screen->name << " in " << c.language;
}

// The two reference tables, English and Chinese, or the tables translated from them. The sanitized pass runs the
// first group only: the translations take the same code paths with other texts.
std::vector<Case> Cases(bool reference) {
    // The comparison with reference splits the languages in two: true takes English and Chinese,
    // false the others, so a combination falls into exactly one of the two groups. With three
    // screens and two languages the reference group has six cases for each dialog.
    std::vector<Case> cases;
    for (std::size_t d = 0; d < Dialogs().size(); ++d)
        for (const Screen& screen : kScreens)
            for (const std::string& language : Languages())
                if ((language == "en" || language == "zh") == reference)
                    cases.push_back({d, &screen, language.c_str()});
    return cases;
}

class DialogTextsTest : public DialogFixture, public ::testing::WithParamInterface<Case> {
  protected:
    // GetParam() is static in GoogleTest and set before the fixture is built, so it can be used
    // here to give the base its screen and language before anything of the dialog exists.
    DialogTextsTest() : DialogFixture(GetParam().screen->size, GetParam().language) {}
};

TEST_P(DialogTextsTest, ShowsEveryTextWhole) {
    // Fresh rows for this case, so that no offer or widget made under an earlier fixture is found
    // in them. The index still fits, as the order is the same as in Dialogs().
    const std::vector<DialogRow> rows = MakeDialogs();
    const DialogRow& row = rows[GetParam().dialog];
    auto answer = row.open(*this);
    // Time for the dialog to load, appear and be laid out before it is measured; TextProblems
    // would report a text that has no layout yet.
    Frames(4);
    plat::GameObject* dialog = row.object(*this);
    // Has to stop the test here, since the lines below use the dialog. Being active in the
    // hierarchy also covers the parents: an active dialog under a hidden one would not be on
    // screen.
    ASSERT_TRUE(dialog && dialog->ActiveInHierarchy()) << row.name << " did not open";
    // A promise already settled would mean that the dialog closed or was refused, and that what is
    // measured is not an open dialog.
    EXPECT_TRUE(answer->IsPending());
    auto& screen = dynamic_cast<plat::RectTransform&>(dialog->Transform());
    auto corners = screen.WorldCorners();
    // The dialog's root stands for the screen, so its rectangle has to fill it. Corner 0 is passed
    // as the minimum and corner 2 as the maximum.
    std::vector<std::string> problems = TextProblems(*dialog, glm::vec2(corners[0]), glm::vec2(corners[2]));
    // One failure for each problem, and none of them ends the test, so a single run lists them
    // together and the screenshot below is still taken.
    for (const std::string& problem : problems) ADD_FAILURE() << problem;
    std::string file =
        fmt::format("harrowdel-dialog-{}-{}-{}.png", row.name, GetParam().screen->name, GetParam().language);
    // Spaces in a row's name become underscores: the quest widget on the first screen in English
    // is harrowdel-dialog-quest_widget-9x16-en.png. A later run of the same case writes to the
    // same path.
    for (char& c : file)
        if (c == ' ') c = '_';
    Screenshot(std::filesystem::temp_directory_path() / file);
}

// The check itself: a body too long for its box, one moved over the title, one set too small.
class TextCheckTest : public DialogFixture {
  protected:
    std::string Problems(plat::GameObject& dialog) {
        // A frame has to pass so that a change just made to the text or its rectangle reaches the
        // layout that is measured.
        Frames(1);
        auto corners = dynamic_cast<plat::RectTransform&>(dialog.Transform()).WorldCorners();
        // Joined into one string, so a test can search it for a phrase, and an empty string means
        // that nothing was found.
        std::string all;
        for (auto& problem : TextProblems(dialog, glm::vec2(corners[0]), glm::vec2(corners[2]))) all += problem + "\n";
        return all;
    }
};

TEST_F(TextCheckTest, FindsTextPastItsBoxOverAnotherOrTooSmall) {
    Get<IProbeDialog>()->DirectOpen("ExitGameText");
    Frames(4);
    auto probe = plat::Cast<ProbeProxy>(Get<IProbeDialog>())->Instance();
    auto& body = *probe->body;
    auto& rect = dynamic_cast<plat::RectTransform&>(body.GameObject().Transform());
    // The untouched dialog has to come out with no problems. Otherwise the searches below might
    // find a fault that was there from the start and not the one they provoke.
    EXPECT_EQ(Problems(probe->GameObject()), "");

    std::string longText;
    // Thirty times 59 characters, 1770 in all, far more than the body's box holds.
    for (int i = 0; i < 30; ++i) longText += "The river is high tonight and the ferryman wants his toll. ";
    body.SetText(longText);
    EXPECT_NE(Problems(probe->GameObject()).find("reaches past its box"), std::string::npos);

    body.SetText(context->lang->Get("ExitGameTitle"));
    // A short text in place of the long one, set to the top of its box, so that raising the box's
    // upper edge carries the line with it.
    body.SetAlignment(plat::HorizontalAlign::Centre, plat::VerticalAlign::Top);
    rect.SetOffsetMax({-90, 40});  // its first line up into the banner
    EXPECT_NE(Problems(probe->GameObject()).find("overlaps \"" + context->lang->Get("ExitGameTitle") + "\""),
              std::string::npos);

    // Puts the upper edge back down, 210 units lower, so that the body is clear of the title again
    // and the size is the one thing changed for the last check.
    rect.SetOffsetMax({-90, -170});
    body.SetFontSize(24);
    // The numbers are written as fmt prints whole floats, without a decimal point, so the phrase
    // depends on kBodySize being 34 and has to change with it.
    EXPECT_NE(Problems(probe->GameObject()).find("is set at 24, below 34"), std::string::npos);
}

// GoogleTest accepts letters, digits and underscores in these names and wants them unique. "quest
// widget" becomes quest_widget_9x16_en; a row name or language code with a hyphen would be
// refused.
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name =
        fmt::format("{}_{}_{}", Dialogs()[info.param.dialog].name, info.param.screen->name, info.param.language);
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
}
INSTANTIATE_TEST_SUITE_P(AllDialogs, DialogTextsTest, ::testing::ValuesIn(Cases(true)), CaseName);
INSTANTIATE_TEST_SUITE_P(Translations, DialogTextsTest, ::testing::ValuesIn(Cases(false)), CaseName);

// Every page of every version notice a table writes, on the shortest screen: the dialog test above opens one notice
// only, and the tables write some hundred pages each.
class NoticePagesTest : public DialogFixture, public ::testing::WithParamInterface<std::string> {
  protected:
    // Takes its screen from kScreens by index and its language from the parameter, so there is one
    // test for each language that goes through all the sets.
    NoticePagesTest() : DialogFixture(kScreens[0].size, GetParam()) {}
};

TEST_P(NoticePagesTest, ShowsEveryPageWhole) {
    // The endings of the text keys: "2_9_0" stands for NewVersionTitle_2_9_0 and
    // NewVersionMessage1_2_9_0. The list is not read from the tables, so a new set is checked once
    // its ending is added here; an ending a table has no pages for is passed over.
    const std::vector<std::string> sets{"Default",
                                        "Default_China",
                                        "Default_TELVO",
                                        "2_3_0",
                                        "2_4_0",
                                        "2_5_0",
                                        "2_5_1",
                                        "2_6_0",
                                        "2_7_0",
                                        "2_8_0",
                                        "2_8_3",
                                        "2_8_3_China",
                                        "2_8_3_TELVO",
                                        "2_9_0",
                                        "2_9_0_China",
                                        "2_9_0_TELVO",
                                        "2_10_0",
                                        "2_10_0_China",
                                        "2_10_0_TELVO",
                                        "3_0_0",
                                        "3_0_0_China",
                                        "3_1_0",
                                        "3_1_0_China_Android",
                                        "3_1_0_ChinaNS",
                                        "3_1_0_China_iOS",
                                        "3_2_0",
                                        "3_2_0_China_Android",
                                        "3_2_0_ChinaNS",
                                        "3_2_0_China_iOS",
                                        "3_3_0",
                                        "3_3_0_China_Android",
                                        "3_3_0_ChinaNS",
                                        "3_3_0_China_iOS",
                                        "3_4_0",
                                        "3_4_0_China_Android",
                                        "3_4_0_ChinaNS",
                                        "3_4_0_China_iOS",
                                        "3_5_0",
                                        "3_5_0_China_Android",
                                        "3_5_0_ChinaNS",
                                        "3_5_0_China_iOS",
                                        "4_0_1",
                                        "4_0_1_China_Android",
                                        "4_0_1_ChinaNS",
                                        "4_0_1_China_iOS",
                                        "4_1_0"};
    ILang& lang = *Get<ILang>();
    int pages = 0;
    for (const std::string& set : sets) {
        VersionNotice notice;
        notice.version = "9.9.9";
        notice.title = lang.Get("NewVersionTitle_" + set);
        notice.diamonds = 10;
        // Page numbers in the keys run from 1 to 3. A missing one is skipped and not left blank,
        // so if a table has pages 1 and 3 the notice has two pages, and the later failure text
        // counts the third as page 2.
        for (int page = 1; page <= 3; ++page) {
            const std::string message = "NewVersionMessage" + std::to_string(page) + "_" + set;
            // Only the pages this table writes: the others show the Chinese, checked with it.
            std::string own;
            // Three reasons to leave a page out: the lookup reports that this table lacks it, its
            // text is empty, or the English text starts with "###". The two-argument Get is used
            // because its result tells whether the text was found.
            if (!lang.Get(message, own) || own.empty() || lang.GetFromLanguage("en", message).starts_with("###"))
                continue;
            notice.pages.push_back(
                {lang.Get(message), lang.Get("NewVersionButton" + std::to_string(page) + "_" + set)});
        }
        // A set without pages is not opened, as a notice needs at least one page to show.
        if (notice.pages.empty()) continue;
        auto answer = Get<IVersionNoticeDialog>()->DirectOpen(notice);
        Frames(4);
        auto dialog = plat::Cast<VersionNoticeDialogProxy>(Get<IVersionNoticeDialog>())->Instance();
        // Ends the test for this language and not just this set, since the dialog is used right
        // below.
        ASSERT_TRUE(dialog) << set;
        for (int page = 0; page < static_cast<int>(notice.pages.size()); ++page) {
            // Pages are shown by index from 0, and the frame after it lets the new texts be laid
            // out; without it the page before would be measured.
            dialog->ShowPage(page);
            Frames(1);
            auto corners = dynamic_cast<plat::RectTransform&>(dialog->GameObject().Transform()).WorldCorners();
            for (const std::string& problem :
                 TextProblems(dialog->GameObject(), glm::vec2(corners[0]), glm::vec2(corners[2])))
                ADD_FAILURE() << set << " page " << page + 1 << ": " << problem;
            // One picture for each language, of the first page shown; pages counts across the
            // sets, so it is 0 just once.
            if (pages == 0)
                Screenshot(std::filesystem::temp_directory_path() /
                           fmt::format("harrowdel-notice-pages-{}.png", GetParam()));
            ++pages;
        }
        // The same proxy opens the next set's notice, so this one is closed first and given two
        // frames to go away.
        dialog->CloseImmediately("");
        Frames(2);
    }
    // If no page passed the filter the loops would check nothing and the test would succeed; this
    // makes such a table fail.
    EXPECT_GT(pages, 0) << "the table writes no notice page";
}

// The translated tables; English and Chinese keep the placeholders and gaps of sets that no player meets any more.
std::vector<std::string> TranslatedLanguages() {
    std::vector<std::string> languages;
    // The same split as Cases(false), so the translations here are the ones the Translations group
    // of the dialog test runs.
    for (const std::string& language : Languages())
        if (language != "en" && language != "zh") languages.push_back(language);
    return languages;
}

// The language code is the whole test name here, so a code may hold nothing but letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Translations, NoticePagesTest, ::testing::ValuesIn(TranslatedLanguages()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// The dice card's level-up button under a player-level cap says what level the die waits for on the one line its
// button holds, in every table, on the shortest screen: the general check above opens the card with nothing capped.
class DiceCardCapTest : public DialogFixture, public ::testing::WithParamInterface<std::string> {
  protected:
    // The third entry of kScreens, 720 by 960, the one with the least height for its width.
    DiceCardCapTest() : DialogFixture(kScreens[2].size, GetParam()) {}
};

TEST_P(DiceCardCapTest, TheLevelCapStandsWholeInItsButton) {
    Get<IDiceInfoDialog>()->DirectOpen(Harrowdel::DiceInfo());
    Frames(4);
    auto dialog = plat::Cast<DiceInfoDialogProxy>(Get<IDiceInfoDialog>())->Instance();
    // Checked from left to right: the button and the cap text are asked for only once the dialog
    // is known to be there, and the loop then uses them without further checks.
    ASSERT_TRUE(dialog && dialog->LevelUp() && dialog->playerLevelCapText);
    // Both levels go through the same open dialog, so the second pass also covers a cap text that
    // replaces another.
    for (int level : {2, 9}) {
        dialog->SetLevelUpButtonActive(true, true, level);
        Frames(2);
        const plat::TextLayout* layout = dialog->playerLevelCapText->Layout();
        ASSERT_TRUE(layout);
        // Checked on its own because TextProblems has nothing against a text that wraps, as long
        // as both lines fit in the box.
        EXPECT_EQ(layout->lines.size(), 1u) << dialog->playerLevelCapText->VisibleText();
        auto corners = dynamic_cast<plat::RectTransform&>(dialog->GameObject().Transform()).WorldCorners();
        // The search starts at the button, so texts elsewhere on the card are left out, overlaps
        // with them included. The limits are still those of the whole dialog.
        for (const std::string& problem :
             TextProblems(dialog->LevelUp()->GameObject(), glm::vec2(corners[0]), glm::vec2(corners[2])))
            ADD_FAILURE() << problem;
    }
}

// Runs over the full list of languages, English and Chinese included, unlike the notice pages.
INSTANTIATE_TEST_SUITE_P(AllLanguages, DiceCardCapTest, ::testing::ValuesIn(Languages()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace Harrowdel::testing
