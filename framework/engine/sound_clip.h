// Sound records of the content: a sound file decoded on first use, and a piece of music made of an intro and a loop.
// Kept apart from the player so that records naming a sound need not see the mixer or the routines.
#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/core/asset.h"

namespace kestrel::audio {

// A sound file of the content, decoded (or opened for streaming) on first use, or ahead of it by Prepare.
struct SoundClip {
    // Relative to the content folder.
    std::string file;
    // Long music is decoded while it plays instead of at once.
    bool streamed = false;

    SoundClip();
    SoundClip(const SoundClip& other);
    SoundClip& operator=(const SoundClip& other);
    ~SoundClip();

    plat::AudioClipPtr Clip() const;
    // Has the clip decoded on the sound loader's thread, so that its first Clip() finds it ready (or waits for what
    // is left of it) instead of reading the file in the middle of a frame. Nothing for a streamed clip, or one read
    // or under way already.
    void Prepare() const;
    // Prepare for every clip whose record is loaded now; returns how many were started.
    static int PrepareLoaded();
    // A clip made in code rather than read from a file.
    void SetClip(plat::AudioClipPtr clip) {
        clip_ = std::move(clip);
        tried_ = true;
    }
    // Where the baked content lies; set once at start-up.
    static void SetContentFolder(std::filesystem::path folder);
    static const std::filesystem::path& ContentFolder();

  private:
    mutable plat::AudioClipPtr clip_;
    mutable bool tried_ = false;
    mutable std::shared_future<plat::AudioClipPtr> prepared_;
};

struct Music {
    std::shared_ptr<SoundClip> intro;
    std::shared_ptr<SoundClip> main;
    float volume = 1.0f;
    // Used when a transition gives no crossfade.
    float fadeIn = 0.0f;
    float fadeOut = 0.0f;

    plat::AudioClipPtr Intro() const { return intro ? intro->Clip() : nullptr; }
    plat::AudioClipPtr Main() const { return main ? main->Clip() : nullptr; }
    float Volume() const { return volume; }
    float FadeIn() const { return fadeIn; }
    float FadeOut() const { return fadeOut; }
};

using MusicHandle = plat::Asset<Music>;

}  // namespace kestrel::audio
