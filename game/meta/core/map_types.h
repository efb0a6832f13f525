// What the meta scene's areas say to one another about the world map: the states of its level nodes, the map view's
// face for the start-up, the menu and tutorials, the map's sounds, the player's marker and the map modes.
#pragma once

#include <memory>

#include "framework/engine/audio_player.h"
#include "framework/engine/level_kinds.h"
#include "game/data/episode.h"
#include "game/data/level_parameters.h"
#include "platform/core/callback.h"
#include "platform/core/promise.h"

namespace plat {
class Transform;
}  // namespace plat

namespace Harrowdel {

// Locked: beyond reach; Appear: revealed but not open; Opened: the next level to play; Completed: won at least once.
enum class LevelNodeState { Locked = 0, Appear = 1, Opened = 2, Completed = 3 };

enum class PageTurnDirection { Left = 0, Right = 1 };

// Dispatched once a switch of the map's mode has changed the player's mode.
class MapModeChangedSignal : public plat::Signal<> {};

class IMapSoundPlayer {
  public:
    virtual ~IMapSoundPlayer() = default;
    virtual void PlayBackgroundScribble(float delay) = 0;
    virtual void PlayPathLine(float delay) = 0;
    virtual void PlayPageTurn(float delay) = 0;
    // An invalid handle while the map is not in front.
    virtual kestrel::audio::SoundHandle PlayClip(const plat::AudioClipPtr& clip, float delay) = 0;
    virtual kestrel::audio::SoundHandle PlayClipOnLoop(const plat::AudioClipPtr& clip, float fadeIn, float delay) = 0;
    virtual void PlayError() = 0;
};

enum class MarkerHideMode { Instant = 0, Quick = 1, Normal = 2 };

class IPlayerMarker {
  public:
    virtual ~IPlayerMarker() = default;
    virtual void Init(plat::Ref<IMapSoundPlayer> sounds) = 0;
    // Jumps onto the target; nothing when it already stands there.
    virtual void Show(plat::Transform* target, bool instant) = 0;
    virtual void Hide(MarkerHideMode mode) = 0;
    virtual plat::Transform* Target() const = 0;
};

class IMapView {
  public:
    virtual ~IMapView() = default;
    virtual plat::Event<plat::Ref<IEpisode>>& OnEpisodeChanged() = 0;
    virtual plat::Event<>& OnPageTurnStarted() = 0;
    virtual plat::Event<>& OnPageTurnEnded() = 0;
    // True when an animation starts, false when it ends.
    virtual plat::Event<bool>& OnMapAnimation() = 0;
    // The map's canvas is on.
    virtual bool IsVisible() const = 0;
    virtual bool IsAnimating() const = 0;
    virtual IPlayerMarker* PlayerMarker() const = 0;
    // Holds back the map's first reveal and the after-level advance while true.
    virtual void SetBlockAnimation(bool block) = 0;
    virtual void SetAllowManualPageChanges(bool allow) = 0;
    virtual void SetAllowLevelAccess(bool allow) = 0;
    // Whether a level button opens its level; false until the start-up hands the map over.
    virtual void SetCanOpenLevel(bool canOpen) = 0;
    virtual bool CanOpenLevel() const = 0;
    // Whether the 0-based progress lies on the page in view.
    virtual bool IsProgressVisible(int progress) const = 0;
    virtual plat::Transform* GetNodeTransform(const plat::Ref<LevelMeta>& level) const = 0;
    virtual plat::Transform* GetButtonTransform(const plat::Ref<LevelMeta>& level) const = 0;
    virtual bool CurrentPageHasLevel(const plat::Ref<LevelMeta>& level) const = 0;
};

// Knows the mode it shows, which may differ from the player's: the dialog before a level of the other mode.
class IMapModeProvider {
  public:
    virtual ~IMapModeProvider() = default;
    virtual ProgressionMode Mode() const = 0;
};

class IHardModeService {
  public:
    virtual ~IHardModeService() = default;
    // The largest int while the hard-mode record has not arrived.
    virtual int RequiredProgress() const = 0;
    // The team of the block of five hard levels that holds this one; fails below 1.
    virtual plat::Ref<IDicePositioner> GetPositioner(int sagamapNumber) = 0;
    // Resolved once the player record's mode has changed.
    virtual plat::Ref<plat::Promise<>> SetProgressionMode(ProgressionMode mode) = 0;
};

}  // namespace Harrowdel
