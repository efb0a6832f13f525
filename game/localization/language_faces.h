// The font faces that draw a language's own script as it is written there, put first among the CJK faces while that
// language is current: the same code point is drawn differently in Japanese, Traditional and Simplified Chinese.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Harrowdel {

inline std::vector<std::string> LanguageFaces(std::string_view code) {
    if (code == "ja") return {"KleeOne-Regular.ttf"};
    if (code == "ko") return {"NanumMyeongjo.ttf"};
    if (code == "zhTW") return {"ukai.ttc#2"};
    return {};
}

}  // namespace Harrowdel
