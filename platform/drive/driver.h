// The driver: plays scripts and random input against the running game, off screen on a virtual clock.
//
// Input goes in as the host's would, pointer events queued into plat::Input, so the game's own hit testing decides
// what a touch presses. A run fails on a failed expectation, a stall (a `wait` that runs out of frames) or any error
// logged during it; the summary line says which.
#pragma once

#include <chrono>

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"
#include "platform/drive/scene_lookup.h"
#include "platform/drive/script.h"
#include "platform/input/input.h"

namespace plat {

class Host;

struct DriverSettings {
    // Frames a `wait` runs before it counts as a stall.
    int stallFrames = 600;
    // ...and at least this much real time, for what waits on another process or on loading threads; a machine busy
    // with a full test run can hold those up for well over 20 s.
    std::chrono::milliseconds stallRealTime{60000};
    // Frames between the press and the release of a tap.
    int tapFrames = 2;
};

struct MonkeySettings {
    std::uint64_t seed = 1;
    // Where the frame numbers written out start: a run made of several starts of the game counts on.
    int firstFrame = 0;
    // Asked after every frame; a non-empty answer is a finding, which is written out and fails the run.
    std::function<std::string()> afterFrame;
    // A screen that cannot be left: under the monkey's random touches and keys (several presses a second, and
    // Escape every few seconds), the interface (the loaded scenes, and every shown UI object's path, text and
    // whether it takes taps) has not changed for this many frames and this much real time. The real time keeps a
    // wait on the server, which answers in real time, from counting while the virtual clock races ahead. A
    // countdown's text counts as a change, so a stuck screen that only counts down is not seen. Zero turns the
    // check off.
    int stuckFrames = 2 * 60 * 60;
    std::chrono::milliseconds stuckRealTime{60000};
    // Controls the monkey never works, by path (whole, or its trailing part after a '/'; an object inside one
    // counts as it): no aimed tap picks one, and a touch that lands on one anyway is lifted somewhere else, so it
    // never clicks (the run writes that out). For a run that must keep what such a control would throw away.
    std::vector<std::string> keepOff;
    // Controls the monkey's aimed taps lean towards, by path as keepOff names them: while one is on screen and
    // would take a tap at its middle, this share of the aimed taps picks among them, the rest among all that would.
    // For a road the random touches seldom follow to its end (a button that opens a dialog whose own button goes on).
    std::vector<std::string> favour;
    double favourShare = 0.5;
};

struct MonkeyOutcome {
    int frames = 0;
    // The game asked to quit (the player confirmed leaving it): its quit ran, and the run stopped there.
    bool quit = false;
    // ...and the process was asked to end (an interrupt or a terminate signal), not only the game.
    bool closed = false;
    int findings = 0;
};

class Driver {
  public:
    // Output (the tree, failures, the summary) goes to out.
    Driver(Host& host, std::ostream& out, DriverSettings settings = {});

    // Plays a verb the program added: empty when it went well, else why it failed.
    using ExtraVerbHandler = std::function<std::string(const ScriptCommand&)>;
    void AddVerb(const std::string& name, ExtraVerbHandler handler);

    // Plays the commands in order, stopping at the first failure. Returns the exit status.
    int RunScript(const std::vector<ScriptCommand>& commands);
    // Plays one command; false when it failed (the reason is written out).
    bool Run(const ScriptCommand& command);
    // Random touches (anywhere, on something that takes taps, and quick swipes), keys, suspends and clock jumps,
    // one decision a frame, all drawn from the seed.
    int RunMonkey(int frames, std::uint64_t seed);
    // The same, with checks: it stops early when the game quits. Each finding and each frame that logged an error
    // is written out with its frame number; both fail the run (ExitStatus).
    MonkeyOutcome RunMonkey(int frames, const MonkeySettings& settings);

    // A tap on this point of the screen (pixels from the bottom left), for a program that found its target itself:
    // two objects may share a path.
    void TapAt(glm::vec2 at);
    // A press on this point held for the frames, then released where it was.
    void HoldAt(glm::vec2 at, int frames);

    // One frame, drawn and shown.
    void Frame();
    void Frames(int count);

    int FrameCount() const { return frames_; }
    int Failures() const { return failures_; }
    int ErrorsLogged() const;
    // 0 when nothing failed, no wait stalled and no error was logged; else 1.
    int ExitStatus() const;
    // The last line of a run: "VERB: ok|FAILED, N commands, N frames, N failures, N errors logged".
    std::string Summary(std::string_view verb) const;

    SceneLookup Lookup() const;

  private:
    bool Fail(const ScriptCommand& command, std::string_view message);
    std::optional<FoundObject> Target(const ScriptCommand& command, std::size_t index);
    void Touch(glm::vec2 from, glm::vec2 to, int moveFrames, int holdFrames, int startFrames = 0);

    Host& host_;
    std::ostream& out_;
    DriverSettings settings_;
    int errorsAtStart_ = 0;
    int commands_ = 0;
    int frames_ = 0;
    int failures_ = 0;
    std::vector<std::unique_ptr<ExpectLoggedError>> allowed_;
    std::map<std::string, ExtraVerbHandler, std::less<>> extraVerbs_;
};

// A key by its script name: Escape (or Back), Enter, Backspace, Delete, Tab, Left, Right, Up, Down, Home, End,
// Space; case does not matter. False when unknown.
bool KeyByName(std::string_view name, Key& key);

}  // namespace plat
