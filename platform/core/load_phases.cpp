#include "platform/core/load_phases.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace plat {
namespace {

using Clock = std::chrono::steady_clock;

struct Open {
    const LoadPhase* mark;
    std::size_t phase;         // index in the split
    Clock::time_point resume;  // since when its own time runs
};

struct Record {
    std::atomic<bool> recording{false};
    std::atomic<std::thread::id> thread;
    std::vector<LoadPhases::Phase> phases;
    std::vector<Open> open;  // innermost last
    int waits = 0;           // open waits: inside one nothing else counts
};

Record& TheRecord() {
    static Record record;
    return record;
}

bool Counts() {
    Record& record = TheRecord();
    return record.recording.load() && record.thread.load() == std::this_thread::get_id();
}

std::size_t PhaseIndex(Record& record, const char* name, bool wait) {
    for (std::size_t i = 0; i < record.phases.size(); ++i)
        if (record.phases[i].name == name && record.phases[i].wait == wait) return i;
    record.phases.push_back({name, 0.0, 0, wait});
    return record.phases.size() - 1;
}

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

}  // namespace

void LoadPhases::Begin() {
    Record& record = TheRecord();
    record.phases.clear();
    record.open.clear();
    record.waits = 0;
    record.thread.store(std::this_thread::get_id());
    record.recording = true;
}

void LoadPhases::End() {
    Record& record = TheRecord();
    if (!Counts()) return;
    // Phases still open count up to here.
    const Clock::time_point now = Clock::now();
    if (!record.open.empty())
        record.phases[record.open.back().phase].seconds += Seconds(record.open.back().resume, now);
    record.open.clear();
    record.waits = 0;
    record.recording = false;
}

bool LoadPhases::Recording() {
    return TheRecord().recording;
}

std::vector<LoadPhases::Phase> LoadPhases::Split() {
    return TheRecord().phases;
}

double LoadPhases::WaitSeconds() {
    double seconds = 0.0;
    for (const Phase& phase : TheRecord().phases)
        if (phase.wait) seconds += phase.seconds;
    return seconds;
}

std::string LoadPhases::Describe() {
    std::string out;
    for (const Phase& phase : TheRecord().phases) {
        if (!out.empty()) out += ", ";
        out += fmt::format("{}{} {:.1f} ms ({})", phase.wait ? "waiting: " : "", phase.name, phase.seconds * 1000.0,
                           phase.count);
    }
    return out;
}

LoadPhase::LoadPhase(const char* name, bool wait) : name_(name), wait_(wait), counting_(Counts()) {
    if (!counting_) return;
    Record& record = TheRecord();
    if (record.waits > 0) {
        counting_ = false;
        return;
    }
    const Clock::time_point now = Clock::now();
    if (!record.open.empty())
        record.phases[record.open.back().phase].seconds += Seconds(record.open.back().resume, now);
    const std::size_t phase = PhaseIndex(record, name_, wait_);
    ++record.phases[phase].count;
    record.open.push_back({this, phase, now});
    if (wait_) ++record.waits;
}

LoadPhase::~LoadPhase() {
    if (!counting_ || !Counts()) return;
    Record& record = TheRecord();
    auto self = std::find_if(record.open.begin(), record.open.end(), [this](const Open& o) { return o.mark == this; });
    if (self == record.open.end()) return;  // the record started again since
    const Clock::time_point now = Clock::now();
    const bool innermost = self + 1 == record.open.end();
    // A mark that outlives marks opened after it (one held across a routine's wait) only stops its own count.
    if (innermost) record.phases[self->phase].seconds += Seconds(self->resume, now);
    if (wait_) --record.waits;
    record.open.erase(self);
    if (innermost && !record.open.empty()) record.open.back().resume = now;
}

}  // namespace plat
