/*
 * Gives names to CensorHelper with "troll" on both blacklists and checks the verdict together with
 * the cleaned text it writes back.
 */
#include "game/social/censor_helper.h"

#include <gtest/gtest.h>

namespace Harrowdel {
namespace {

TEST(CensorHelperTest, NamesPassOnlyWhenNothingHadToChange) {
    auto blacklist = plat::New<BlacklistFeature>();
    blacklist->blacklistedNamesChina = {"troll"};
    blacklist->blacklistedNamesGlobal = {"troll"};
    auto helper = plat::New<CensorHelper>();
    auto words = plat::MakePromise<plat::Ref<IBlacklistFeature>>();
    words->Resolve(blacklist);
    helper->Blacklist.Set(words);
    struct Case {
        const char* typed;
        bool valid;
        const char* validated;
    };
    // Dropped emoji and masked words alike make a name invalid. The blacklist match ignores case,
    // and "Troll" becomes five asterisks, one for each letter.
    const Case cases[] = {
        {"Mira", true, "Mira"},
        {"\xF0\x9F\x98\x80\xF0\x9F\x8E\xB2", false, ""},  // emoji only: nothing is left
        {"Big\xF0\x9F\x98\x80"
         "Bo",
         false, "BigBo"},
        {"TrollKing", false, "*****King"},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        // A starting value that no case expects, so the check proves the output is written even
        // when the name is refused.
        std::string validated = "unchanged";
        EXPECT_EQ(helper->Validate(c.typed, validated, false), c.valid) << c.typed;
        EXPECT_EQ(validated, c.validated) << c.typed;
    }
}

}  // namespace
}  // namespace Harrowdel
