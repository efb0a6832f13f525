// The rules of the meta scripts that decide without a screen: which favoured elements call for a tutorial, the team
// power threshold, the button tutorials' exact progress, and the completion the player record keeps.
#include <gtest/gtest.h>

#include "game/player/sync/syncable.h"
#include "game/tutorials/meta/button_tutorials.h"
#include "game/tutorials/meta/prelevel_tutorials.h"
#include "game/tutorials/meta/team_tutorials.h"

namespace Harrowdel {
namespace {

// Dice are named without a folder, as in Imp, while the catalogue's handles carry a path, as in
// dice/Imp. The fire cases below come out true only if the two are matched.
std::shared_ptr<Player> PlayerWith(std::vector<std::string> dice) {
    auto player = std::make_shared<Player>();
    for (auto& name : dice) player->dice.push_back(std::make_shared<Dice>(name, 1, 0, -1));
    return player;
}

TEST(FavouredElements, TheLastElementTheTeamLacksDecides) {
    DiceHandle fire("dice/Imp"), water("dice/Kraken");
    // The catalogue stores bare pointers to the two local handles, so they have to outlive it.
    std::map<ElementType, std::vector<const DiceHandle*>> catalogue{{ElementType::Fire, {&fire}},
                                                                    {ElementType::Water, {&water}}};
    auto player = PlayerWith({"Imp"});  // a record of a fire die, none of a water die
    struct Case {
        std::vector<ElementType> active;
        std::vector<ElementType> team;
        bool shows;
    };
    // Each lacking element overwrites the answer with whether the player owns a die of it. Fire
    // then Water gives true, then false, so false; the reverse order ends on Fire and gives true.
    // With Water in the team, Fire's true stands. With no active element the answer is false.
    const Case cases[] = {
        {{ElementType::Fire, ElementType::Water}, {}, false},
        {{ElementType::Water, ElementType::Fire}, {}, true},
        // A favoured element that a team die has is passed over and keeps the answer.
        {{ElementType::Fire, ElementType::Water}, {ElementType::Water}, true},
        {{ElementType::Water}, {}, false},
        {{}, {}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FavouredElementsCallForTutorial(c.active, c.team, catalogue, *player), c.shows)
            << c.active.size() << " active, " << c.team.size() << " in the team";
}

TEST(TeamPower, TheThresholdIsTheShareOfTheRecommendedPowerCutTowardZero) {
    EXPECT_EQ(TeamPowerThreshold(0.8f, 1000), 800);
    EXPECT_EQ(TeamPowerThreshold(0.8f, 999), 799);  // 799.2
    // 0.33 of 10 is about 3.3, so the fraction is dropped here too.
    EXPECT_EQ(TeamPowerThreshold(0.33f, 10), 3);
    EXPECT_EQ(TeamPowerThreshold(1.0f, 0), 0);
}

TEST(ButtonTutorials, TheFortuneTellerStartsOnlyAtTheExactUnlockProgress) {
    auto settings = plat::New<MetaSettingsFeature>();
    // The requirement is derived from these settings, so they are set on the executor before it is
    // asked.
    settings->fortuneTellerLevel = {10, ProgressionMode::Normal};
    auto executor = plat::New<FortuneTellerTutorialExecutor>();
    executor->metaSettings.Set(plat::Ref<IMetaSettings>(settings));
    ::Harrowdel::RequireProgress requirement = executor->RequireProgress();
    EXPECT_TRUE(requirement.RequireExactly());
    EXPECT_EQ(requirement.RequireMode(), ProgressionMode::Normal);
    // Exactness shows on both sides of 10: 9 is too early, and 11 is refused as well, so a player
    // who has moved past the level no longer meets it.
    for (auto [progress, met] : {std::pair{9, false}, {10, true}, {11, false}})
        EXPECT_EQ(IsRequirementMet(requirement, progress), met) << progress;
}

TEST(MetaTutorialCompletion, ACompletionBeforeThePlayerArrivesIsStoredOnceItDoes) {
    auto record = plat::New<FortuneTellerTutorial>();
    record->name = "FortuneTellerTutorial";
    auto executor = plat::New<FortuneTellerTutorialExecutor>();
    executor->SetExecutable(plat::Ref<IExecutable>(record));
    auto promise = plat::MakePromise<SyncedPlayer>();
    // Set while still unresolved, so both completions below happen with no player to write to.
    executor->playerPromise.Set(promise);
    executor->Complete();
    // A repeated completion must not add a second entry once the player arrives.
    executor->Complete();
    EXPECT_TRUE(executor->Completed());
    auto synced = plat::New<kestrel::sync::Syncable<Player>>();
    auto player = std::make_shared<Player>();
    synced->Initialize(player);
    // Resolving stores the waiting completion at once; no frame runs before the check.
    promise->Resolve(SyncedPlayer(synced));
    EXPECT_EQ(player->completedTutorials, std::vector<std::string>{"FortuneTellerTutorial"});
}

}  // namespace
}  // namespace Harrowdel
