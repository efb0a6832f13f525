// The JSON reader every record, setting and cached file goes through, over the seeded bad-input corpus: each text is
// read, or refused with an exception that says why, and what is read writes back as text that reads the same.
#include <gtest/gtest.h>

#include "platform/doc/json.h"
#include "tests/support/bad_input.h"

namespace {

using harrowdel::testing::BadInput;
using harrowdel::testing::BadInputCorpus;

void ReadsOrRefuses(std::uint32_t seed, int count) {
    const nlohmann::json valid = nlohmann::json::parse(
        R"({"userId":"player-one","gold":7,"ratio":0.5,"items":[1,"two",{"three":3}],"open":true,"none":null})");
    BadInputCorpus corpus(seed);
    std::vector<BadInput> all = corpus.BrokenJson(valid, count);
    for (const BadInput& hostile : corpus.HostileStrings(count / 2))
        all.push_back({"hostile text, " + hostile.kind, nlohmann::json{{"name", hostile.text}}.dump()});
    for (const BadInput& bad : all) {
        SCOPED_TRACE(bad.kind + ": " + bad.text.substr(0, 80));
        for (const plat::JsonReadOptions& options : {plat::JsonReadOptions{}, plat::RecordJsonReadOptions()}) {
            std::optional<plat::Doc> doc;
            try {
                doc = plat::ParseJson(bad.text, options);
            } catch (const std::exception& error) {
                EXPECT_NE(std::string(error.what()), "");
                continue;
            }
            const std::string written = plat::WriteJson(*doc);
            // Text that reaches the game is well-formed: a broken byte is refused, never passed on to a screen.
            EXPECT_TRUE(BadInputCorpus::IsUtf8(written)) << written.substr(0, 80);
            plat::Doc again;
            ASSERT_NO_THROW(again = plat::ParseJson(written, options)) << written.substr(0, 80);
            EXPECT_EQ(plat::WriteJson(again), written);
        }
    }
}

TEST(JsonBadInput, EachTextIsReadOrRefusedWithAReason) {
    ReadsOrRefuses(44, 200);
}

// The longer sweep, many seeds, run with the long tests.
TEST(JsonBadInput, LongSweep) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        ReadsOrRefuses(seed, 1000);
    }
}

}  // namespace
