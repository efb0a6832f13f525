// Editions (platform and region) as a bit set, and the device conditions under which layouts adapt to phones.
#pragma once

#include <cstdint>

namespace Harrowdel {

class PlatformRegionVar {
  public:
    enum Value : std::int32_t {
        GlobaliOS = 2,
        GlobalAndroid = 4,
        ChinaiOS = 8,
        ChinaAndroid = 16,
        Global = GlobaliOS | GlobalAndroid,
        China = ChinaiOS | ChinaAndroid,
        IOS = GlobaliOS | ChinaiOS,
        Android = GlobalAndroid | ChinaAndroid,
        Any = -1,
    };
    // The edition of this build.
    static constexpr Value Current = ChinaAndroid;

    PlatformRegionVar() = default;
    PlatformRegionVar(Value value) : value(value) {}
    // Every bit of the given value is in this set; 0 always matches.
    bool Matches(std::int32_t other) const { return (other & ~value) == 0; }
    bool Matches(Value other) const { return Matches(static_cast<std::int32_t>(other)); }
    bool MatchesCurrent() const { return Matches(Current); }

    std::int32_t value = 0;
};

// A condition on the device: a tall, narrow screen or a notched phone.
struct MobileAdjustmentCondition {
    bool lowAspectRatio = false;
    bool notch = false;

    // Notched phones are never Android phones in this edition, so only the aspect can hold.
    static bool IsFulfilledFor(bool hasLowAspectRatio, bool hasNotch, float screenWidth, float screenHeight);
    bool IsFulfilled(float screenWidth, float screenHeight) const {
        return IsFulfilledFor(lowAspectRatio, notch, screenWidth, screenHeight);
    }
};

}  // namespace Harrowdel
