// The sweep's player for what auto play leaves alone: while a level's tutorial leads, it answers the screen as a
// player does, by touches through the driver: it taps a text box that waits for a tap, taps the die or the monster
// a pointing hand presses on (holding the button a hand rests pressed on), and swipes across the dice when the turn
// waits for a roll.
#pragma once

#include <string>

namespace plat {
class Driver;
class Host;
class InjectionBinder;
}  // namespace plat

namespace Harrowdel::Drive {

class TutorialGuide {
  public:
    TutorialGuide(plat::Host& host, plat::Driver& driver) : host_(host), driver_(driver) {}

    // Called once a frame: looks at the level and does at most one thing, then leaves the screen a moment to
    // answer. True while a tutorial leads the level or one of its boxes is up; auto play keeps its hands off then.
    bool Step(plat::InjectionBinder& level);

    // What the screen asks and what the guide did last, for a stalled game's report.
    std::string Report(plat::InjectionBinder& level) const;

  private:
    bool Act(plat::InjectionBinder& level);
    bool Touch(const std::string& verb, const std::string& path, const std::string& extra = {});

    plat::Host& host_;
    plat::Driver& driver_;
    // Frames to wait before the next action: the screen's transitions run meanwhile.
    int pause_ = 0;
    std::string last_ = "nothing yet";
    int actions_ = 0;
};

}  // namespace Harrowdel::Drive
