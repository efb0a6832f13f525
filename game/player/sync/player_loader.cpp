#include "game/player/sync/player_loader.h"

#include <algorithm>

#include "framework/core/log.h"
#include "framework/util/time_values.h"
#include "game/data/game_settings.h"
#include "game/player/sync/sync_state.h"
#include "platform/core/log.h"
#include "platform/doc/json.h"

namespace Harrowdel {

using kestrel::debug::Log;
using kestrel::sync::SyncException;
using kestrel::sync::SyncState;

plat::Ref<plat::Promise<>> PlayerLoader::Load() {
    auto promise = plat::MakePromise<>();
    player->OnSaveError().AddListener(this, &PlayerLoader::OnSaveError);
    Attempt(promise);
    return promise;
}

void PlayerLoader::Attempt(plat::Ref<plat::Promise<>> promise) {
    plat::Promise<>* raw = promise.Get();
    auto load = player->Load(nullptr);
    load->Then(raw, [this, raw](bool found) { Loaded(found, raw); });
    load->Fail(raw, [this, promise](const plat::Error& error) { Failed(error, promise); });
}

void PlayerLoader::Loaded(bool found, plat::Promise<>* promise) {
    recordUnreadable_ = false;
    if (found) {
        if (player->Data()->clientVersion < GameSettings::MinimumSupportedVersion()) {
            CreateNewPlayer();
        } else {
            player->Data()->Id = authenticationService->DataBaseId();
            MendTutorialProgress(*player->Data());
        }
    } else {
        Log::Error("[PlayerLoader] Player state not found from server, creating new player.");
        CreateNewPlayer();
    }
    promise->Resolve();
}

// A record whose tutorial counter is missing or null reads as 0, which would send a player who is well into the
// map back to the story book. The rest of the record tells whether the tutorials lie behind the player: then the
// counter is taken as complete.
void PlayerLoader::MendTutorialProgress(Player& record) {
    Progression& progression = record.progression;
    if (progression.GetTotalProgress(ProgressionMode::Tutorial) > 0) return;
    bool beyondTutorials =
        progression.FirstTimeFlowCompleted || progression.GetTotalProgress(ProgressionMode::Normal) > 0 ||
        progression.GetTotalProgress(ProgressionMode::Hard) > 0 || !record.completedTutorials.empty();
    if (!beyondTutorials) return;
    plat::Log(plat::LogLevel::Warning,
              "[PlayerLoader] The record holds map progress but no tutorial progress; the tutorials count as done.");
    // The tutorials' count is known once the episode list is; until then one level stands for them.
    progression.SetProgress(ProgressionMode::Tutorial, 1);
    progression.FirstTimeFlowCompleted = true;
    tutorialsMended_ = true;
    if (progression.mode == ProgressionMode::Tutorial) progression.SetMode(ProgressionMode::Normal, false);
}

namespace {
// A record that the server holds but this game cannot read, through every layer that wrapped the failure; a network
// fault says nothing of the record. (A body answered with 200 that is not JSON at all fails in the client, under its
// status.)
bool IsUnreadableRecord(const plat::Error& error) {
    const plat::Error* at = &error;
    for (int depth = 0; depth < 8 && *at; ++depth) {
        if (at->As<plat::DocError>()) return true;
        auto* sync = at->As<SyncException>();
        if (!sync) return false;
        if (sync->InnerStatus() == std::optional(200)) return true;
        at = &sync->InnerException();
    }
    return false;
}
}  // namespace

void PlayerLoader::Failed(const plat::Error& error, plat::Ref<plat::Promise<>> promise) {
    Log::ErrorFormat("[PlayerLoader] Failed to load player state from server (error: {}).", error.What());
    auto* sync = error.As<SyncException>();
    recordUnreadable_ = IsUnreadableRecord(error);
    if (sync && sync->State() == SyncState::ERROR_AUTHENTICATION) {
        // The game server has asked for the restart, which logs in again; another load with this token would be
        // refused again.
        Log::Error("[PlayerLoader] The server refused the access token; loading waits for a new login.");
        return;
    }
    float delay = retryDelay_;
    retryDelay_ = std::min(retryDelay_ + 1.0f, 5.0f);
    coroutineStarter->Start(RetryAfter(delay, std::move(promise)));
}

plat::Routine PlayerLoader::RetryAfter(float seconds, plat::Ref<plat::Promise<>> promise) {
    plat::Ref<PlayerLoader> self(this);
    co_await plat::WaitRealSeconds(seconds);
    if (self) self->Attempt(promise);
}

void PlayerLoader::CreateNewPlayer() {
    // A copy: the packaged record stays as it was for the next start of this process.
    auto fresh = std::make_shared<Player>();
    plat::FromJson(plat::ToJson(**initialPlayer), *fresh);
    fresh->Id = authenticationService->DataBaseId();
    fresh->timeOfCreation = kestrel::util::UtcNow();
    fresh->clientVersion = GameSettings::Version();
    fresh->spending.status = PlayerSpendingStatus::NonSpender;
    player->Initialize(fresh);
    player->Data()->ResetProgress();
}

// The server holds a newer copy than the one this run loaded: only a fresh start loads it.
void PlayerLoader::OnSaveError(const plat::Error& error) {
    auto* sync = error.As<SyncException>();
    if (!sync || sync->State() != SyncState::ERROR_ETAG_MISMATCH) return;
    // Expected after a reply that was lost on its way (the server took the write, the tag stayed behind) or a write
    // from another device; the restart loads the server's copy, so nothing is left to go wrong.
    plat::Log(plat::LogLevel::Warning,
              "[PlayerLoader] The server's player state changed since it was loaded; restarting to load it.");
    if (appResumer) appResumer->ForceRestart();
}

bool PlayerLoader::AllCompleted(ProgressionMode mode) {
    const Progression& progression = player->Data()->progression;
    LevelRef level = episodeList->GetSlice(mode).LevelByIndex(progression.GetTotalProgress(mode));
    return !level || level->IsPlayDisabled();
}

void PlayerLoader::DispatchResults() {
    std::shared_ptr<Player> record = player->Data();
    record->logins += 1;
    resultPromise->Resolve(record);
    syncableResultPromise->Resolve(player.Get());
    episodeList->Ready()->Then(this, [this] {
        Progression& progression = player->Data()->progression;
        if (tutorialsMended_) {
            int tutorials = episodeList->GetSlice(ProgressionMode::Tutorial).GetLevelCount(true);
            progression.SetProgress(ProgressionMode::Tutorial,
                                    std::max(progression.GetTotalProgress(ProgressionMode::Tutorial), tutorials));
            tutorialsMended_ = false;
        }
        if (AllCompleted(ProgressionMode::Normal) && !AllCompleted(ProgressionMode::Hard)) {
            progression.SetMode(ProgressionMode::Hard, false);
            // At -1 no hard level is open.
            if (progression.hardModeProgress < 0) progression.SetProgress(ProgressionMode::Hard, 0);
        }
        IEpisodeListSlice& slice = episodeList->GetSlice(progression);
        LevelRef next = slice.Next(progression);
        playerLevelInitialized->Dispatch(slice.EpisodeByLevel(next), next);
    });
}

}  // namespace Harrowdel
