#include "platform/drive/driver.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <ostream>
#include <random>

#include "platform/core/log.h"
#include "platform/host/host.h"
#include "platform/input/input.h"
#include "platform/render/image.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_system.h"

namespace plat {

namespace {

constexpr std::pair<std::string_view, Key> kKeyNames[] = {
    {"escape", Key::Escape}, {"back", Key::Escape}, {"enter", Key::Enter}, {"backspace", Key::Backspace},
    {"delete", Key::Delete}, {"tab", Key::Tab},     {"left", Key::Left},   {"right", Key::Right},
    {"up", Key::Up},         {"down", Key::Down},   {"home", Key::Home},   {"end", Key::End},
    {"space", Key::Space},   {"r", Key::R},
};

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

bool KeyByName(std::string_view name, Key& key) {
    std::string lower = Lower(name);
    for (const auto& [text, value] : kKeyNames)
        if (text == lower) {
            key = value;
            return true;
        }
    return false;
}

Driver::Driver(Host& host, std::ostream& out, DriverSettings settings)
    : host_(host), out_(out), settings_(settings), errorsAtStart_(LoggedErrorCount()) {}

void Driver::AddVerb(const std::string& name, ExtraVerbHandler handler) {
    extraVerbs_[name] = std::move(handler);
}

SceneLookup Driver::Lookup() const {
    return SceneLookup(host_.Engine().Scenes());
}

int Driver::ErrorsLogged() const {
    return LoggedErrorCount() - errorsAtStart_;
}

int Driver::ExitStatus() const {
    return failures_ == 0 && ErrorsLogged() == 0 ? 0 : 1;
}

std::string Driver::Summary(std::string_view verb) const {
    return fmt::format("{}: {}, {} commands, {} frames, {} failures, {} errors logged", verb,
                       ExitStatus() == 0 ? "ok" : "FAILED", commands_, frames_, failures_, ErrorsLogged());
}

void Driver::Frame() {
    host_.PumpEvents();
    host_.RenderFrame();
    host_.Present();
    ++frames_;
}

void Driver::Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

bool Driver::Fail(const ScriptCommand& command, std::string_view message) {
    ++failures_;
    out_ << fmt::format("line {}: {}: {}\n", command.line, command.text, message);
    return false;
}

std::optional<FoundObject> Driver::Target(const ScriptCommand& command, std::size_t index) {
    std::optional<FoundObject> found = Lookup().Find(command.args[index]);
    if (!found) {
        Fail(command, fmt::format("nothing visible is called or shows \"{}\"", command.args[index]));
        return std::nullopt;
    }
    if (!found->hasRect) {
        Fail(command, fmt::format("\"{}\" has no place on screen", command.args[index]));
        return std::nullopt;
    }
    return found;
}

void Driver::Touch(glm::vec2 from, glm::vec2 to, int moveFrames, int holdFrames, int startFrames) {
    Input& input = host_.Input();
    input.QueuePointerMove(from);
    input.QueuePointerDown(from);
    Frame();
    Frames(startFrames);
    for (int i = 1; i <= moveFrames; ++i) {
        input.QueuePointerMove(glm::mix(from, to, float(i) / float(moveFrames)));
        Frame();
    }
    Frames(std::max(0, holdFrames - 1));
    input.QueuePointerUp(to);
    Frame();
}

void Driver::TapAt(glm::vec2 at) {
    Touch(at, at, 0, settings_.tapFrames);
}

void Driver::HoldAt(glm::vec2 at, int frames) {
    Touch(at, at, 0, std::max(1, frames));
}

bool Driver::Run(const ScriptCommand& command) {
    ++commands_;
    int errorsBefore = LoggedErrorCount();
    int rate = std::max(1, host_.Options().targetFrameRate);
    auto framesFor = [&](double seconds) { return std::max(1, static_cast<int>(std::lround(seconds * rate))); };
    bool ok = true;
    switch (command.verb) {
        case ScriptVerb::Tap: {
            auto target = Target(command, 0);
            if (!target) return false;
            glm::vec2 at = target->screenRect.Center();
            Touch(at, at, 0, settings_.tapFrames);
            break;
        }
        case ScriptVerb::Dismiss: {
            // A dialog that may or may not come (a win that one roll or two bring) is tapped away if shown. With a
            // second name, whichever of the two shows first is waited for: the dialog is tapped, the other ends it.
            // As a player reads before tapping, half a second passes first: a button still growing in takes none.
            if (command.args.size() > 1) {
                int waited = 0;
                const auto started = std::chrono::steady_clock::now();
                while (!Lookup().Find(command.args[0]) && !Lookup().Find(command.args[1])) {
                    if (waited++ >= settings_.stallFrames &&
                        std::chrono::steady_clock::now() - started >= settings_.stallRealTime)
                        return Fail(command, fmt::format("stalled: neither visible after {} frames", waited - 1));
                    Frame();
                }
            }
            if (!Lookup().Find(command.args[0])) break;
            Frames(std::max(1, rate / 2));
            std::optional<FoundObject> shown = Lookup().Find(command.args[0]);
            if (!shown || !shown->hasRect) break;
            glm::vec2 at = shown->screenRect.Center();
            Touch(at, at, 0, settings_.tapFrames);
            break;
        }
        case ScriptVerb::Hold: {
            auto target = Target(command, 0);
            if (!target) return false;
            glm::vec2 at = target->screenRect.Center();
            Touch(at, at, 0, framesFor(ScriptNumber(command, 1)));
            break;
        }
        case ScriptVerb::Drag: {
            auto from = Target(command, 0);
            if (!from) return false;
            auto to = Target(command, 1);
            if (!to) return false;
            // With seconds, the finger rests that long on both ends, as a player picks up a die and aims it.
            int rest = command.args.size() > 2 ? framesFor(ScriptNumber(command, 2)) : 0;
            Touch(from->screenRect.Center(), to->screenRect.Center(), 12, std::max(1, rest), rest);
            break;
        }
        case ScriptVerb::Swipe: {
            auto target = Target(command, 0);
            if (!target) return false;
            // A quarter of the screen's shorter side, over a fifth of a second: a fling, not a slow drag.
            glm::vec2 screen = host_.ScreenPixels();
            float reach = std::min(screen.x, screen.y) * 0.25f;
            std::string direction = Lower(command.args[1]);
            glm::vec2 step = direction == "up"      ? glm::vec2(0, 1)
                             : direction == "down"  ? glm::vec2(0, -1)
                             : direction == "left"  ? glm::vec2(-1, 0)
                             : direction == "right" ? glm::vec2(1, 0)
                                                    : glm::vec2(0);
            if (step == glm::vec2(0)) return Fail(command, "the direction is up, down, left or right");
            glm::vec2 at = target->screenRect.Center();
            Touch(at, at + step * reach, std::max(2, rate / 5), 1);
            break;
        }
        case ScriptVerb::Key: {
            Key key;
            if (!KeyByName(command.args[0], key)) return Fail(command, "unknown key");
            host_.Input().QueueKeyDown(key);
            Frame();
            host_.Input().QueueKeyUp(key);
            Frame();
            break;
        }
        case ScriptVerb::Type: {
            // Typed as one burst of text input, as a keyboard gives it to the focused field.
            host_.Input().QueueText(command.args[0]);
            Frame();
            break;
        }
        case ScriptVerb::Wait: {
            int waited = 0;
            // The virtual clock waits for the stand-in server's replies, but only so long for each; a wait also gives
            // a server that is slower still (one given with --server) some seconds of real time before it counts
            // as a stall.
            const auto started = std::chrono::steady_clock::now();
            while (!Lookup().Find(command.args[0])) {
                if (waited++ >= settings_.stallFrames &&
                    std::chrono::steady_clock::now() - started >= settings_.stallRealTime)
                    return Fail(command, fmt::format("stalled: not visible after {} frames", waited - 1));
                Frame();
            }
            // As a player would, act only on what has been shown: a scene built at the end of the last frame is
            // drawn, and takes touches, from the next one.
            if (waited > 0) Frame();
            break;
        }
        case ScriptVerb::Expect:
            if (!Lookup().Find(command.args[0]))
                return Fail(command, fmt::format("nothing visible is called or shows \"{}\"", command.args[0]));
            break;
        case ScriptVerb::Frames:
            Frames(int(ScriptNumber(command, 0)));
            break;
        case ScriptVerb::Clock:
            // The jump shows as one long frame, as a stalled device would.
            host_.AdvanceClock(ScriptNumber(command, 0));
            Frame();
            break;
        case ScriptVerb::Suspend:
            host_.Suspend();
            host_.AdvanceClock(ScriptNumber(command, 0));
            host_.Resume();
            Frame();
            break;
        case ScriptVerb::Tree:
            out_ << Lookup().Tree();
            break;
        case ScriptVerb::Allow:
            // An error line that the game is meant to write (a new player, say) is logged as a warning from here on.
            allowed_.push_back(std::make_unique<ExpectLoggedError>(command.args[0]));
            break;
        case ScriptVerb::Extra: {
            auto handler = extraVerbs_.find(command.name);
            if (handler == extraVerbs_.end()) return Fail(command, "this program does not play that command");
            if (std::string failure = handler->second(command); !failure.empty()) return Fail(command, failure);
            break;
        }
        case ScriptVerb::Screenshot: {
            host_.PumpEvents();
            host_.DrawNextFrame();
            host_.RenderFrame();
            render::Image image = host_.Screenshot();
            host_.Present();
            ++frames_;
            try {
                image.SavePng(command.args[0]);
            } catch (const std::exception& e) {
                return Fail(command, e.what());
            }
            break;
        }
    }
    if (LoggedErrorCount() > errorsBefore)
        ok = Fail(command, fmt::format("{} error(s) logged", LoggedErrorCount() - errorsBefore));
    return ok;
}

int Driver::RunScript(const std::vector<ScriptCommand>& commands) {
    for (const ScriptCommand& command : commands) {
        bool ok = false;
        try {
            ok = Run(command);
        } catch (const std::exception& e) {
            ok = Fail(command, e.what());
        }
        if (!ok) break;
    }
    return ExitStatus();
}

int Driver::RunMonkey(int frames, std::uint64_t seed) {
    RunMonkey(frames, MonkeySettings{.seed = seed});
    return ExitStatus();
}

MonkeyOutcome Driver::RunMonkey(int frames, const MonkeySettings& settings) {
    std::mt19937_64 random(settings.seed);
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(random) < p; };
    glm::vec2 screen = host_.ScreenPixels();
    auto anywhere = [&] {
        return glm::vec2(std::uniform_real_distribution<float>(0.0f, screen.x)(random),
                         std::uniform_real_distribution<float>(0.0f, screen.y)(random));
    };
    Input& input = host_.Input();
    MonkeyOutcome outcome;
    bool held = false;
    // A swipe under way: the pointer glides this far a frame for this many frames more, then lifts.
    glm::vec2 glide(0.0f);
    int glideFrames = 0;
    // Whether the object at this path is one of the controls named, or inside one.
    auto named = [](const std::vector<std::string>& controls, std::string_view path) {
        for (const std::string& control : controls) {
            for (std::size_t from = path.find(control); from != std::string_view::npos;
                 from = path.find(control, from + 1)) {
                const std::size_t end = from + control.size();
                if ((from == 0 || path[from - 1] == '/') && (end == path.size() || path[end] == '/')) return true;
            }
        }
        return false;
    };
    auto keptOff = [&](std::string_view path) { return named(settings.keepOff, path); };
    // The middle of something on screen that would take a tap there, drawn at random, leaning to the controls
    // favoured; anywhere when nothing would. Touches spread over the whole screen rarely find a small button, and a
    // screen that only a button leaves would hold the monkey for good. What a dialog covers is left out: its taps
    // would all go to the dialog's backdrop, and the dialog's own buttons would be lost among them.
    auto somethingTappable = [&] {
        struct Aim {
            const GameObject* hit;
            glm::vec2 at;
            bool favoured;
        };
        std::vector<Aim> aims;
        std::size_t favoured = 0;
        for (const UiTreeEntry& entry : host_.Ui().Tree()) {
            const glm::vec2 middle = (entry.screenMin + entry.screenMax) * 0.5f;
            if (!entry.interactable || middle.x < 0.0f || middle.y < 0.0f || middle.x >= screen.x ||
                middle.y >= screen.y || keptOff(entry.path))
                continue;
            // The object a tap on the middle would hit must be this one, inside it or holding it.
            Ref<GameObject> hit = host_.Ui().Raycast(middle);
            if (!hit) continue;
            const std::string hitPath = hit->Path();
            const auto within = [](std::string_view inner, std::string_view outer) {
                return inner.size() > outer.size() && inner.starts_with(outer) && inner[outer.size()] == '/';
            };
            if (hitPath != entry.path && !within(hitPath, entry.path) && !within(entry.path, hitPath)) continue;
            // A button made of several parts that take taps counts once.
            if (std::any_of(aims.begin(), aims.end(), [&](const Aim& aim) { return aim.hit == hit.Get(); })) continue;
            const bool favourite = named(settings.favour, entry.path) || named(settings.favour, hitPath);
            favoured += favourite ? 1 : 0;
            aims.push_back({hit.Get(), middle, favourite});
        }
        if (aims.empty()) return anywhere();
        if (favoured > 0 && chance(settings.favourShare)) {
            std::size_t pick = std::uniform_int_distribution<std::size_t>(0, favoured - 1)(random);
            for (const Aim& aim : aims)
                if (aim.favoured && pick-- == 0) return aim.at;
        }
        return aims[std::uniform_int_distribution<std::size_t>(0, aims.size() - 1)(random)].at;
    };
    const int start = frames_;
    // Where a held touch lifts: where it is, unless it pressed a control kept off; then at the corner of the screen
    // farthest from that control, where the release clicks nothing.
    auto liftAt = [&](glm::vec2 at) {
        const Ref<GameObject>& pressed = host_.Ui().Pointer().pointerPress;
        if (!pressed || !keptOff(pressed->Path())) return at;
        glm::vec2 middle = screen * 0.5f;
        if (auto place = host_.Ui().Place(*pressed)) middle = place->screenCentre;
        out_ << fmt::format("monkey: frame {}: a touch on {}, kept off, lifts elsewhere\n",
                            settings.firstFrame + frames_ - start, pressed->Path());
        return glm::vec2(middle.x < screen.x * 0.5f ? screen.x - 1.0f : 0.0f,
                         middle.y < screen.y * 0.5f ? screen.y - 1.0f : 0.0f);
    };
    auto finding = [&](std::string_view what) {
        ++failures_;
        ++outcome.findings;
        out_ << fmt::format("monkey: frame {}: {}\n", settings.firstFrame + frames_ - start, what);
    };
    // What the interface shows, for telling a screen that changes from one that does not.
    auto screenSignature = [&] {
        std::string text;
        for (const auto& scene : host_.Engine().Scenes().LoadedScenes())
            if (scene) text += scene->Name() + '\n';
        for (const UiTreeEntry& entry : host_.Ui().Tree())
            text += fmt::format("{}|{}|{}\n", entry.path, entry.text, entry.interactable);
        return std::hash<std::string>{}(text);
    };
    std::size_t shown = settings.stuckFrames > 0 ? screenSignature() : 0;
    int shownSince = frames_;
    int lookedAt = frames_;
    auto shownSinceTime = std::chrono::steady_clock::now();
    int errors = LoggedErrorCount();
    // One frame, then what follows it: the errors it logged, the caller's check, and the game asking to quit.
    auto step = [&] {
        Frame();
        if (int now = LoggedErrorCount(); now != errors) {
            out_ << fmt::format("monkey: frame {}: {} error(s) logged\n", settings.firstFrame + frames_ - start,
                                now - errors);
            errors = now;
        }
        if (settings.afterFrame)
            if (std::string what = settings.afterFrame(); !what.empty()) finding(what);
        if (host_.QuitRequested()) outcome.closed = true;
        if (host_.Engine().QuitRequested() || outcome.closed) outcome.quit = true;
    };
    // A touch still held at the end is lifted in the last frame of the count, so a press, and a key that takes a
    // frame of its own before the next, begin only while two frames remain.
    while (frames_ - start < frames - (held ? 1 : 0) && !outcome.quit) {
        ++commands_;
        const bool twoLeft = frames - (frames_ - start) >= 2;
        if (held && glideFrames > 0) {
            input.QueuePointerMove(input.PointerPosition() + glide);
            if (--glideFrames == 0) {
                input.QueuePointerUp(liftAt(input.PointerPosition() + glide));
                held = false;
            }
        } else if (held) {
            if (chance(0.3)) {
                input.QueuePointerUp(liftAt(input.PointerPosition()));
                held = false;
            } else {
                input.QueuePointerMove(input.PointerPosition() + anywhere() * 0.05f - screen * 0.025f);
            }
        } else if (twoLeft && chance(0.25)) {
            glm::vec2 at = anywhere();
            input.QueuePointerMove(at);
            input.QueuePointerDown(at);
            held = true;
        } else if (twoLeft && chance(0.08)) {
            glm::vec2 at = somethingTappable();
            input.QueuePointerMove(at);
            input.QueuePointerDown(at);
            held = true;
        } else if (twoLeft && chance(0.03)) {
            // A swipe: a quick straight stroke a sixth to a half of the screen's width long, in any direction,
            // which the wandering of a held touch almost never makes.
            glm::vec2 at = anywhere();
            const float angle = std::uniform_real_distribution<float>(0.0f, 6.2831853f)(random);
            const float length = std::uniform_real_distribution<float>(0.16f, 0.5f)(random) * screen.x;
            glideFrames = std::uniform_int_distribution<int>(3, 16)(random);
            glide = glm::vec2(std::cos(angle), std::sin(angle)) * (length / float(glideFrames));
            input.QueuePointerMove(at);
            input.QueuePointerDown(at);
            held = true;
        } else if (twoLeft && chance(0.03)) {
            Key key = Key(std::uniform_int_distribution<int>(0, int(Key::Count) - 1)(random));
            input.QueueKeyDown(key);
            step();
            input.QueueKeyUp(key);
        } else if (chance(0.005)) {
            host_.Suspend();
            host_.AdvanceClock(std::uniform_real_distribution<double>(0.5, 600.0)(random));
            host_.Resume();
        } else if (chance(0.005)) {
            host_.AdvanceClock(std::uniform_real_distribution<double>(0.1, 120.0)(random));
        }
        if (outcome.quit) break;
        step();
        if (settings.stuckFrames > 0 && frames_ - lookedAt >= 30) {
            lookedAt = frames_;
            const std::size_t now = screenSignature();
            const auto nowTime = std::chrono::steady_clock::now();
            if (now != shown) {
                shown = now;
                shownSince = frames_;
                shownSinceTime = nowTime;
            } else if (frames_ - shownSince >= settings.stuckFrames &&
                       nowTime - shownSinceTime >= settings.stuckRealTime) {
                finding(fmt::format("the screen has not changed for {} frames of random input; it shows:\n{}",
                                    frames_ - shownSince, Lookup().Tree()));
                // One finding for one stretch.
                shownSince = frames_;
                shownSinceTime = nowTime;
            }
        }
    }
    if (held && !outcome.quit) {
        input.QueuePointerUp(liftAt(input.PointerPosition()));
        step();
    }
    if (outcome.quit) {
        // As the window's loop ends: the quit's last save gets its frames.
        host_.FinishQuit();
    }
    outcome.frames = frames_ - start;
    return outcome;
}

}  // namespace plat
