#pragma once

#include <gtest/gtest.h>

// Ends the test when an optional (or anything tested by has_value()) is empty, as ASSERT_TRUE(value.has_value())
// would. Spelt out as a branch that returns, so that the static checks see the value filled on the lines below, which
// they cannot see through ASSERT_TRUE's result object. The value is named, not computed: a call returning a fresh
// optional each time would be tested and then read as two different values. The switch keeps an else that follows
// the macro from binding to its if.
#define ASSERT_FILLED(value)       \
    switch (0)                     \
    case 0:                        \
    default:                       \
        if ((value).has_value()) { \
        } else                     \
            GTEST_FAIL() << #value " is empty. "
