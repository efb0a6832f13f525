// How much laying out and hit testing a UiSystem has done since it started, for benchmarks and tests.
//
// A canvas is laid out in a frame in which something in its tree was marked (platform/scene/layout_marks.h), and
// every few frames whatever the marks say, for the settings that are changed without a mark (a layout group's
// spacing, a layout element's sizes, an image's sprite, a move). A resting pointer is hit-tested again only after a
// canvas was laid out, came or went.
#pragma once

namespace plat {

class UiSystem;

struct UiWorkCounts {
    int layouts = 0;   // canvases laid out
    int hitTests = 0;  // hit tests of the pointer
};
UiWorkCounts WorkCounts(const UiSystem& ui);

// Every canvas is laid out once in this many frames; 0 lays out only what was marked.
constexpr int kFullLayoutInterval = 10;
void SetFullLayoutInterval(UiSystem& ui, int frames);

}  // namespace plat
