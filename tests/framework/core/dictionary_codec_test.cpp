// The stored form of the two map types of saved records: one object, keys as text, in key order.
#include <gtest/gtest.h>

#include "platform/core/codec.h"

namespace {

template <class M>
plat::Doc Write(const M& map) {
    plat::Doc doc;
    plat::WriteContext context;
    plat::Codec<M>::Write(doc, map, context);
    return doc;
}

// Starts from an empty map, so the result stems from the document alone; an error thrown by the
// codec passes straight to the caller.
template <class M>
M Read(const plat::Doc& doc) {
    M map;
    plat::ReadContext context;
    plat::Codec<M>::Read(doc, map, context);
    return map;
}

plat::Doc Object(std::vector<std::pair<std::string, plat::Doc>> members) {
    plat::Doc doc = plat::Doc::MakeMap();
    for (auto& [key, value] : members) doc.Set(key, value);
    return doc;
}

using IntMap = std::map<int, int>;

TEST(DictionaryCodec, IntAndTextKeyedMaps) {
    std::map<int, int> ints{{10, 2}, {3, 1}, {-5, 2}};
    // The order follows the int keys, not their text: -5, 3, 10, whereas sorted text would put 10
    // before 3.
    plat::Doc written = Write(ints);
    ASSERT_EQ(written.AsMap().size(), 3u);
    EXPECT_EQ(written.AsMap()[0].first, "-5");
    EXPECT_EQ(written.AsMap()[1].first, "3");
    EXPECT_EQ(written.AsMap()[2].first, "10");
    EXPECT_EQ(Read<IntMap>(written), ints);
    // A key's text is parsed to a number, so 01 reads as 1.
    EXPECT_EQ((Read<std::map<int, int>>(Object({{"01", 7}}))), (std::map<int, int>{{1, 7}}));
    EXPECT_EQ((Read<std::map<std::string, int>>(Object({{"a", 1}}))), (std::map<std::string, int>{{"a", 1}}));
    EXPECT_TRUE(Write(std::map<int, int>{}).AsMap().empty());
    // In turn: a key that is no number, two texts that both parse to 1, a fraction, a null and a
    // text as values, and a key above 2147483647, the largest 32-bit int.
    for (const plat::Doc& bad : {Object({{"a", 1}}), Object({{"1", 1}, {"01", 2}}), Object({{"1", 1.5}}),
                                 Object({{"1", plat::Doc()}}), Object({{"1", "x"}}), Object({{"9999999999", 1}})})
        EXPECT_THROW(Read<IntMap>(bad), plat::DocError);
}

}  // namespace
