// Textures that give the driver's copy of their pixels back while nothing draws them.
//
// With the software renderer the driver keeps every texture in the process's memory. Art is uploaded ahead of its
// use (a screen's atlases as the screen loads, a dialog's when it is made ready), and some of it is never drawn: a
// dialog that is not opened, a page that is not turned. While a screen that rests long asks for it (the map), a
// texture that can make its pixels again (an atlas page from its image files) lets its storage go once it has gone
// undrawn for a while since its upload, keeping its name and size, and is filled again on its next draw. A texture
// drawn once keeps its pixels, so nothing that shows pays twice for its art. A level does not ask: its art is made
// ready as it loads so that an effect's first showing does not wait for it to be read.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/render/image.h"
#include "platform/render/texture.h"

namespace plat::render {

// How to make the texture's pixels again: an image of its size, top row first. Throws what reading them throws.
void SetTextureRefill(const Texture& texture, std::function<Image()> refill);
// The GL name to draw with: the pixels are made again first when they were let go, and the texture counts as drawn
// from then on. For the renderer.
std::uint32_t UseTexture(const Texture& texture);
// One live texture, its pixels held, for each sampler state that the software driver builds programs apart for:
// format, filter, wrap, and whether each side is a power of two. One already drawn where there is one. For the
// renderer, which uses them at once.
std::vector<const Texture*> SamplerStateSamples();
// Whether the driver holds the texture's pixels now.
bool TextureResident(const Texture& texture);
// Lets go of the pixels of every texture with a refill that has not been drawn in the `frames` frames counted since
// its upload. Returns how many went.
int ReleaseUndrawnTextures(std::uint64_t frames);
// Counts a frame of drawing, and every so often, while some screen holds the release on, lets go of the textures
// left undrawn for ten seconds of the idle map's 30 frames a second. Returns how many went.
int AdvanceTextureFrame();
// Turns the release of AdvanceTextureFrame on for as long as one holder or more keeps it on; off at first.
void HoldUndrawnTextureRelease(bool hold);

}  // namespace plat::render
