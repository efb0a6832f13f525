// Frames that show the picture already on screen. A screen that knows nothing on it changed since the last frame (a
// loading screen between two steps of its animation) marks the frame during its updates, before the Draw phase: the
// frame then runs no Draw step, and the host leaves the last picture on screen instead of drawing the same one again.
// A mark lasts for the frame it was made in, and a frame that must draw (a screenshot's) draws whatever was marked.
#pragma once

namespace plat {

// Marks the running frame as showing the last picture.
void KeepLastPicture();
// Whether the running (or just ended) frame keeps the last picture: marked, and not a frame that must draw.
bool LastPictureKept();
// Set by the host before each frame: whether this frame is drawn whatever is marked.
void SetFrameMustDraw(bool mustDraw);
// Lowers the mark; the engine calls it as each frame begins.
void ForgetPictureMark();

}  // namespace plat
