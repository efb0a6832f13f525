// Which faces draw the characters that several CJK faces hold. The host's font families (Host::LoadFonts) take
// LXGW WenKai for Chinese, Klee One for Japanese, Nanum Myeongjo for hangul and the Taiwan face of AR PL UKai for
// Traditional Chinese, then Noto Sans CJK for whatever they lack; the same code point is drawn differently in Japanese,
// Traditional and Simplified Chinese, so the current language's own face goes first.
#pragma once

#include <string>
#include <vector>

namespace plat {

class Host;

// Puts these faces of the font folder (file names, "file.ttc#N" for a face of a collection) first among the CJK faces
// and, once fonts are loaded, makes both families again. Texts styled afterwards take the new order.
void PreferFontFaces(Host& host, const std::vector<std::string>& fileNames);

}  // namespace plat
