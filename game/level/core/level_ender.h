// The decision whether the level being played is won or lost, and the end of it: the win and lose phases poll it
// and end the level through it, the damage command holds a victory back for one pass, and forced ends (a tournament
// running out of time, the automated player) go through it too.
#pragma once

#include "platform/core/object.h"

namespace kestrel::sync {
template <class T>
class ISyncable;
}

namespace Harrowdel {

class IEpisode;
class IGameRecorder;
class IMetaRecorder;
class LevelMeta;
class Player;
class Progression;

class ILevelEnder {
  public:
    virtual ~ILevelEnder() = default;

    // The level has ended: forced, lost or won.
    virtual bool End() = 0;
    virtual bool Victory() = 0;
    virtual bool Failure() = 0;
    // Whether the lose phase may offer a revive.
    virtual bool SupportRevive() = 0;
    virtual bool ForceEnded() = 0;
    // Whether the level's counters go into the player's statistics at the end.
    virtual bool CollectStatistics() = 0;

    virtual plat::Ref<IMetaRecorder> MetaRecorder() = 0;
    // The player's progression record; null while the player record is not loaded.
    virtual Harrowdel::Progression* Progression() = 0;
    virtual plat::Ref<LevelMeta> Level() = 0;
    virtual plat::Ref<IGameRecorder> GameRecorder() = 0;
    virtual plat::Ref<kestrel::sync::ISyncable<Harrowdel::Player>> Player() = 0;

    // Whether this end completed the level for the first time; set by EndLevel.
    virtual bool CompletedFirstTime() = 0;
    virtual void SetCompletedFirstTime(bool value) = 0;
    // A one-shot hold on the victory: while set, only a forced win counts as won.
    virtual bool BlockVictory() = 0;
    virtual void SetBlockVictory(bool value) = 0;

    // Records the result, counts the level, stores the progress and opens the win or fail dialog.
    virtual void EndLevel(bool win) = 0;
    // Marks the level as ended with this result; the phases see it on their next pass.
    virtual void ForceEnd(bool win) = 0;
    // Opens the win or fail dialog. The episode and level index are not consulted.
    virtual void DispatchDialogSignal(bool win, plat::Ref<IEpisode> episode, int levelIndex) = 0;
    // Counts the level towards the play-with-dice quests; true when one of them progressed.
    virtual bool UpdateQuests(bool win) = 0;
};

}  // namespace Harrowdel
