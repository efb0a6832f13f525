// The energy shop's ad cooldown label: the two largest units in the player's language, the unit letters ten points
// smaller than the digits, and the seconds alone under a minute.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "game/shop/energy/energy_shop.h"

namespace {

using namespace std::chrono_literals;

class ChineseUnits : public Harrowdel::IUnitTexts {
  public:
    std::string Language() const override { return "zh"; }
    std::string Get(std::string_view key) const override {
        if (key == "CounterUnitSecond") return "秒";
        if (key == "CounterUnitMinute") return "分";
        if (key == "CounterUnitHour") return "小时";
        return "天";
    }
};

TEST(EnergyCooldownText, WritesTheTwoLargestUnitsInThePlayersLanguage) {
    const ChineseUnits chinese;
    const Harrowdel::EnglishUnitTexts english;
    struct Case {
        kestrel::util::TimeSpan left;
        const Harrowdel::IUnitTexts& units;
        std::string text;
    };
    const Case cases[] = {
        {100s, chinese, "1<size=26>分</size> 40<size=26>秒</size>"},
        {45s, chinese, "45<size=26>秒</size>"},
        {2h + 5min + 9s, chinese, "2<size=26>小时</size> 5<size=26>分</size>"},
        {100s, english, "1<size=26>min</size> 40<size=26>s</size>"},
        {-5s, english, "0<size=26>s</size>"},
    };
    for (const Case& c : cases) EXPECT_EQ(Harrowdel::CooldownText(c.left, 36, c.units), c.text);
}

}  // namespace
