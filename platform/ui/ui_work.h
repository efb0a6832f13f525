// How much laying out and hit testing a UiSystem has done since it started, for benchmarks and tests.
//
// A canvas is laid out only in a frame in which something in its tree was marked (platform/scene/layout_marks.h):
// every setting that the layout reads marks it when it changes. A move alone marks nothing, so a layout group places
// a child that code moved again only at the next layout of its branch. A resting pointer is hit-tested again only after
// a canvas was laid out, came or went.
#pragma once

namespace plat {

class UiSystem;

struct UiWorkCounts {
    int layouts = 0;   // canvases laid out
    int hitTests = 0;  // hit tests of the pointer
};
UiWorkCounts WorkCounts(const UiSystem& ui);

}  // namespace plat
