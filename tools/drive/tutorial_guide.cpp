#include "tools/drive/tutorial_guide.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <typeinfo>
#include <vector>

#include "game/dice/dice_view.h"
#include "game/level/core/grid_controller.h"
#include "game/level/core/grid_view.h"
#include "game/level/core/monster_view.h"
#include "game/level/core/phase_kinds.h"
#include "game/level/core/swipe_roller.h"
#include "game/level/phases/phase_switcher.h"
#include "game/popdown/pop_down_text.h"
#include "game/tutorials/level/level_tutorials.h"
#include "game/tutorials/tutorial_hand.h"
#include "platform/drive/driver.h"
#include "platform/drive/scene_lookup.h"
#include "platform/drive/script.h"
#include "platform/host/host.h"
#include "platform/inject/injection_binder.h"
#include "platform/ui/canvas.h"
#include "tools/drive/level_play.h"

namespace Harrowdel::Drive {

namespace {

// A player's pace: about a third of a second between two touches, time for a box to settle or a die to answer.
constexpr int kPauseFrames = 20;

std::string TypeName(const void* object, const std::type_info& type) {
    if (!object) return "none";
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name ? name : type.name();
    std::free(name);
    return text;
}

// The running tutorial, or none once it has completed.
plat::Ref<IInGameTutorialExecutor> Leading(plat::InjectionBinder& level) {
    auto tutorials = level.TryGetInstance<LevelTutorials>();
    if (!tutorials) return {};
    const plat::Ref<IInGameTutorialExecutor>& active = tutorials->Active();
    return active.IsReadable() && !active->Completed() ? active : plat::Ref<IInGameTutorialExecutor>();
}

plat::Ref<PopDownText> TextHost(plat::InjectionBinder& level) {
    return plat::Cast<PopDownText>(level.TryGetInstance<IPopDownText>());
}

// A hand that ends its cycle away from where it pressed shows a swipe; one that comes back shows a tap.
bool ShowsSwipe(const TutorialHand& hand) {
    glm::vec3 sum(0.0f);
    for (const HandMovement& movement : hand.handMovements) sum += movement.delta;
    return glm::length(sum) > 1e-3f;
}

// A hand that rests pressed most of a second before it lifts shows a hold: the button answers while it is held.
// Returns the frames to hold for, or 0 for a hand that taps.
int HoldFrames(const TutorialHand& hand, int frameRate) {
    const std::vector<HandMovement>& moves = hand.handMovements;
    for (std::size_t i = 0; i + 1 < moves.size(); ++i)
        if (moves[i].hand.find("press") != std::string::npos && moves[i + 1].tween.delay >= 0.8f)
            return static_cast<int>(std::ceil((moves[i + 1].tween.delay + 0.3f) * static_cast<float>(frameRate)));
    return 0;
}

struct Screen {
    std::vector<plat::FoundObject> visible;
    std::optional<plat::FoundObject> box;                                                // the text box on screen
    std::vector<std::pair<plat::Ref<TutorialHand>, plat::Ref<plat::GameObject>>> hands;  // waving, with targets
};

Screen Look(plat::Driver& driver) {
    Screen screen;
    screen.visible = driver.Lookup().Visible();
    for (const plat::FoundObject& found : screen.visible) {
        if (!found.object) continue;
        if (!screen.box && found.hasRect && found.object->GetComponent<PopDownTextContent>()) screen.box = found;
        if (auto hand = found.object->GetComponent<TutorialHand>(); hand && hand->Enabled())
            if (plat::GameObject* origin = hand->Origin())
                screen.hands.emplace_back(hand, plat::Ref<plat::GameObject>(origin));
    }
    return screen;
}

// Where a touch on the object lands: the object itself when it has a place on screen, else its first descendant
// that has one; a thing of the world that takes no touch itself (a monster) is touched through what holds it (its
// tile).
std::optional<plat::FoundObject> Place(plat::Driver& driver, const Screen& screen, const plat::GameObject& object) {
    // A canvas object is where the UI lays it out (the walk of the scene gives its reference layout, not the screen).
    if (plat::Canvas::Of(object)) return driver.Lookup().Place(object);
    const std::string prefix = object.Path() + "/";
    for (const plat::FoundObject& found : screen.visible)
        if (found.object.Get() == &object && found.hasRect) return found;
    for (const plat::FoundObject& found : screen.visible)
        if (found.hasRect && found.path.starts_with(prefix)) return found;
    for (const plat::Transform* up = object.Transform().Parent(); up; up = up->Parent())
        for (const plat::FoundObject& found : screen.visible)
            if (found.object.Get() == &up->GameObject() && found.hasRect) return found;
    return std::nullopt;
}

}  // namespace

bool RollAwaited(plat::InjectionBinder& level, const ISwipeRoller& roller) {
    auto switcher = plat::Cast<PhaseSwitcher>(level.TryGetInstance<IPhaseSwitcher>());
    if (!switcher || !plat::Cast<IRollPhase>(switcher->CurrentPhase())) return false;
    return !roller.Rolling() && !roller.RollBlocked() && !roller.Rollables().empty();
}

bool TutorialGuide::Touch(const std::string& verb, const std::string& path, const std::string& extra) {
    std::string line = verb + " \"" + path + "\"" + (extra.empty() ? "" : " " + extra);
    last_ = line;
    ++actions_;
    pause_ = kPauseFrames;
    return driver_.Run(plat::ParseScript(line).front());
}

bool TutorialGuide::Step(plat::InjectionBinder& level) {
    plat::Ref<PopDownText> host = TextHost(level);
    bool boxUp = host && (host->Appearing().IsReadable() || host->Open());
    bool leading = Leading(level).IsReadable() || boxUp;
    if (!leading) return false;
    if (pause_ > 0) {
        --pause_;
        return true;
    }
    Act(level);
    return true;
}

bool TutorialGuide::Act(plat::InjectionBinder& level) {
    plat::Ref<PopDownText> host = TextHost(level);
    // A box still popping in takes no tap yet.
    if (host && host->Appearing().IsReadable()) return false;
    Screen screen = Look(driver_);

    // A box that closes on a tap.
    if (host && host->Open() && host->OnClick() && screen.box) return Touch("tap", screen.box->path);
    // The thing a hand presses on: the die to lock, the monster to aim at, the button to open.
    auto roller = level.TryGetInstance<ISwipeRoller>();
    bool swipeShown = false;
    for (const auto& [hand, origin] : screen.hands) {
        if (ShowsSwipe(*hand)) {
            swipeShown = true;
            continue;
        }
        if (!origin.IsReadable() || origin->GetComponent<PopDownTextContent>()) continue;
        // Tapped where it shows rather than by its path: a team may hold two dice of one name.
        if (std::optional<plat::FoundObject> place = Place(driver_, screen, *origin)) {
            const int hold = HoldFrames(*hand, std::max(1, host_.Options().targetFrameRate));
            last_ = (hold > 0 ? "hold \"" : "tap \"") + place->path + "\" (where the hand points)";
            ++actions_;
            pause_ = kPauseFrames;
            if (hold > 0)
                driver_.HoldAt(place->screenRect.Center(), hold);
            else
                driver_.TapAt(place->screenRect.Center());
            return true;
        }
    }
    // A text that waits for no tap and points at nothing asks for the charged die's skill: the die is held, then
    // dragged onto the first monster of the front row.
    if (host && host->Open() && !host->OnClick() && !swipeShown)
        if (auto grid = level.TryGetInstance<IGridController>(); grid && roller) {
            std::vector<plat::Ref<IMonsterView>> front;
            grid->GetFrontRow<IMonsterView>(front);
            plat::Ref<ITileView> tile =
                front.empty() ? plat::Ref<ITileView>() : grid->GetTile(front.front()->Location());
            std::optional<plat::FoundObject> to =
                tile.IsReadable() ? Place(driver_, screen, tile->GameObject()) : std::nullopt;
            for (const plat::Ref<IDiceView>& die : roller->Rollables())
                if (die.IsReadable() && die->Charged() && to)
                    if (std::optional<plat::FoundObject> from = Place(driver_, screen, die->GameObject()))
                        return Touch("drag", from->path, "\"" + to->path + "\" 1");
        }
    // The roll the turn waits for, shown by a hand or not: a swipe across the tray from its first die.
    if (roller && RollAwaited(level, *roller)) {
        for (const plat::Ref<IDiceView>& die : roller->Rollables())
            if (die.IsReadable())
                if (std::optional<plat::FoundObject> place = Place(driver_, screen, die->GameObject()))
                    return Touch("swipe", place->path, "right");
    }
    return false;
}

std::string TutorialGuide::Report(plat::InjectionBinder& level) const {
    std::string report = "  tutorial ";
    plat::Ref<IInGameTutorialExecutor> leading = Leading(level);
    if (const IInGameTutorialExecutor* executor = leading.IsReadable() ? leading.Get() : nullptr)
        report += TypeName(executor, typeid(*executor));
    else
        report += "none";
    plat::Ref<PopDownText> host = TextHost(level);
    if (host)
        report += fmt::format(", text box {}{}{}", host->Appearing().IsReadable() ? "appearing" : "",
                              host->Open() ? "open" : "", host->OnClick() ? " waiting for a tap" : "");
    if (auto roller = level.TryGetInstance<ISwipeRoller>())
        report += fmt::format(", roller {}{}, {} rollable", roller->Rolling() ? "rolling" : "still",
                              roller->RollBlocked() ? " blocked" : "", roller->Rollables().size());
    report += fmt::format("; {} touches, last: {}\n", actions_, last_);
    for (const auto& [hand, origin] : Look(driver_).hands)
        report += fmt::format("  hand {} on {}\n", ShowsSwipe(*hand) ? "swiping" : "tapping",
                              origin.IsReadable() ? origin->Path() : std::string("nothing"));
    return report;
}

}  // namespace Harrowdel::Drive
