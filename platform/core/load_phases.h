// Where the time of a load goes. Code that loads marks its phases with a LoadPhase; whoever measures a load (the
// driver's bench, a test) starts a record, lets the load run and reads the split.
//
// Phases nest, and each counts only its own time: the time of the phases inside it is theirs, so the phases of a
// record add up to the time that they covered. A wait that the game makes on purpose (a loading screen's minimum time)
// is marked as one and counts whole, whatever runs during it. Only the thread that started the record counts; marks on
// other threads, and marks while nothing records, cost a check of a flag.
#pragma once

#include <string>
#include <vector>

namespace plat {

class LoadPhases {
  public:
    struct Phase {
        std::string name;
        double seconds = 0.0;
        int count = 0;      // how many times the phase was entered
        bool wait = false;  // a wait made on purpose
    };

    // Starts a fresh record on this thread, forgetting the last one.
    static void Begin();
    // Stops recording; the split stays readable.
    static void End();
    static bool Recording();
    // The phases in the order they were first entered.
    static std::vector<Phase> Split();
    // The seconds spent in the waits made on purpose.
    static double WaitSeconds();
    // "name 12.3 ms (2), ..." for a log line.
    static std::string Describe();
};

// Counts the time until it goes out of scope towards the named phase of the record, if one is being made on this
// thread. The name must outlive the record (a literal).
class LoadPhase {
  public:
    explicit LoadPhase(const char* name, bool wait = false);
    ~LoadPhase();
    LoadPhase(const LoadPhase&) = delete;
    LoadPhase& operator=(const LoadPhase&) = delete;

  private:
    const char* name_;
    bool wait_;
    bool counting_;
};

}  // namespace plat
