#include "platform/scene/frame_picture.h"

namespace plat {

namespace {
// One engine runs at a time, on one thread.
bool kept = false;
bool mustDraw = false;
}  // namespace

void KeepLastPicture() {
    kept = true;
}

bool LastPictureKept() {
    return kept && !mustDraw;
}

void SetFrameMustDraw(bool must) {
    mustDraw = must;
}

void ForgetPictureMark() {
    kept = false;
}

}  // namespace plat
