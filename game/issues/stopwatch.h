// Named timings for profiling builds; this edition measures nothing.
#pragma once

#include <string>

namespace Harrowdel::Debugging {

struct Stopwatch {
    static void Start(const std::string&) {}
    static void Stop(const std::string&) {}
};

}  // namespace Harrowdel::Debugging
