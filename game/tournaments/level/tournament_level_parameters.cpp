/*
 * Carries a tournament's look and occupant changes into a level, and supplies the challenger that
 * applies its replacements there. The registered factory answers for challenges that are
 * tournament features, and its challenger reaches these parameters through the binding that
 * InjectExtra makes. The asset behind the tournament instance is looked up anew on each call,
 * while the occupant overrides are taken once, at construction.
 */
#include "game/tournaments/level/tournament_level_parameters.h"

#include "platform/inject/context.h"

namespace Harrowdel {

namespace {

// The constant exists for its initialiser, which registers the factory during static
// initialisation. A challenge that is no tournament feature yields an empty Ref, as does a null
// pointer from Get(), since dynamic_cast of null gives null.
const bool kChallenger = RegisterLevelChallenger([](const plat::Ref<ILevelChallenge>& challenge) {
    if (!dynamic_cast<const ITournamentFeature*>(challenge.Get())) return plat::Ref<LevelChallenger>();
    return plat::Ref<LevelChallenger>(plat::New<TournamentLevelChallenger>());
});

}  // namespace

// Legs count from 0: leg 0 leaves the initial charge on, while leg 1 and later turn it off.
TournamentLevelParameters::TournamentLevelParameters(std::string title, plat::Ref<ILevelChallenge> challenge,
                                                     InstancePtr tournament, LeaderboardPtr dailyLeaderboard,
                                                     LeaderboardPtr weeklyLeaderboard,
                                                     plat::Ref<ILevelDifficulty> difficulty, int leg)
    : LevelParameters(std::move(challenge), 1.0f, true, RewardModifiers{}, RewardModifiers{}),
      title_(std::move(title)),
      tournament_(std::move(tournament)),
      dailyLeaderboard_(std::move(dailyLeaderboard)),
      weeklyLeaderboard_(std::move(weeklyLeaderboard)),
      runDifficulty_(std::move(difficulty)),
      leg_(leg),
      disableInitialCharge_(leg > 0) {
    // Asset() reads tournament_, so this waits for the body, when the members are initialised.
    // Without an asset the overrides stay empty.
    if (const ::Harrowdel::Tournament* asset = Asset()) overrides_ = asset->OccupantOverrides();
}

const ::Harrowdel::Tournament* TournamentLevelParameters::Asset() const {
    return tournament_ ? tournament_->Tournament().Peek() : nullptr;
}

void TournamentLevelParameters::InjectExtra(plat::Context& sceneContext) {
    // The rest of a leg is reached through these: the tournament, its boards and the run's difficulty. The run and
    // its evidence are read from the player record at each use, since a lost leg replaces the run; the HUD's piece
    // is kept in a slot that the tournament's ender binds.
    sceneContext.Injection().Bind<TournamentLevelParameters>().ToValue(plat::Ref<TournamentLevelParameters>(this));
}

// Appends to the result, so entries already in it stay in front. With no bound parameters,
// instance or asset it adds nothing.
void TournamentLevelChallenger::GetOccupantReplacements(std::vector<OccupantReplacement>& result) {
    const InstancePtr instance = Parameters ? Parameters->Tournament() : InstancePtr();
    const ::Harrowdel::Tournament* tournament = instance ? instance->Tournament().Peek() : nullptr;
    if (!tournament) return;
    const std::vector<OccupantReplacement>& own = tournament->OccupantReplacements();
    result.insert(result.end(), own.begin(), own.end());
}

// The tile colour falls back to the base's, whereas the three background getters return null
// without an asset, so their callers must allow for that.
plat::Color TournamentLevelParameters::TileColor() const {
    const ::Harrowdel::Tournament* asset = Asset();
    return asset ? asset->TileColor() : LevelParameters::TileColor();
}

const kestrel::io::SpriteHandle* TournamentLevelParameters::Background() const {
    const ::Harrowdel::Tournament* asset = Asset();
    return asset ? &asset->Background() : nullptr;
}

const kestrel::io::SpriteHandle* TournamentLevelParameters::BlurredBackground() const {
    const ::Harrowdel::Tournament* asset = Asset();
    return asset ? &asset->BackgroundBlurred() : nullptr;
}

const kestrel::io::SpriteHandle* TournamentLevelParameters::DiceBackground() const {
    const ::Harrowdel::Tournament* asset = Asset();
    return asset ? &asset->DiceBackground() : nullptr;
}

// Hands out the leg's own list by mutable reference: edits last as long as these parameters and
// leave the asset as it was.
std::vector<OccupantOverride>& TournamentLevelParameters::OccupantOverrides() {
    return overrides_;
}

}  // namespace Harrowdel
