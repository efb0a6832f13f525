// The places in the game that a button or a message can lead to.
#pragma once

namespace Harrowdel {

enum class DeepLink {
    Shop = 0,
    FortuneTeller = 1,
    RateDialog = 2,
    Credits = 3,
    Options = 4,
    DiceBag = 5,
    Level = 6,
    TimeMachine = 7,
    FirstPurchase = 8
};

}  // namespace Harrowdel
