// The fonts the text tests lay out with: the game's Latin face, its Chinese face and the CJK fallback.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/text/font_library.h"
#include "platform/text/text_layout.h"

namespace plat::test {

inline const std::string kLatinFont = "/usr/share/fonts/truetype/vollkorn/Vollkorn-Regular.ttf";
inline const std::string kLatinBoldFont = "/usr/share/fonts/truetype/vollkorn/Vollkorn-Bold.ttf";
inline const std::string kChineseFont = "/usr/share/fonts/truetype/lxgw-wenkai/LXGWWenKai-Regular.ttf";
inline const std::string kFallbackFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

// One library for the whole test program: loading the CJK collection is the slow part.
class FontTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        library_ = std::make_unique<FontLibrary>(512);
        std::vector<std::string> regular{kLatinFont, kChineseFont, kFallbackFont};
        std::vector<std::string> bold{kLatinBoldFont};
        family_ = library_->MakeFamily("body", regular, bold);
    }
    static void TearDownTestSuite() { library_.reset(); }

    static FontLibrary& Library() { return *library_; }
    static const FontFamily& Family() { return family_; }

    static TextStyle Style(float size, float width = 0, float height = 0) {
        TextStyle style;
        style.font = family_;
        style.size = size;
        style.box = {width, height};
        return style;
    }

  private:
    static inline std::unique_ptr<FontLibrary> library_;
    static inline FontFamily family_;
};

}  // namespace plat::test
