/*
 * Checks that JSON text, the Doc tree and C++ records convert into each other without loss, and
 * which input is refused. ParseJson and WriteJson handle text and Doc, codecs handle Doc and
 * record, and ToJson and FromJson go the whole way. Two levels of strictness run through the
 * tests: the defaults, and the record options and context, which forgive bare or unknown keys but
 * allow less nesting. The exact strings matter, as they pin the stored form.
 */
#include <gtest/gtest.h>

#include "platform/doc/json.h"

namespace plat::testing_json {

enum class Mood { Calm, Angry };
PLAT_ENUM(Mood, Calm, Angry);

// One field for each kind of stored form. The defaults for `name` and `level` are not the empty
// values, so a test can tell a field left alone from one that was reset.
struct Stats {
    std::int64_t ticks = 0;
    WideInt wide;
    std::map<int, int> byLevel;
    std::unordered_map<std::string, int> counts;
    DateTime created;
    Color tint;
    glm::vec3 offset{0.0f};
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    Mood mood = Mood::Calm;
    int level = 1;
    std::string name = "nobody";
    std::vector<std::string> tips;
};
PLAT_RECORD(Stats, ticks, wide, byLevel, counts, created, tint, offset, turn, mood, level, name, tips);

TEST(Json, DocumentsRoundTripExactly) {
    // Integers past 2^53, doubles that need all their digits, map order and escapes must all survive.
    const char* texts[] = {
        R"({"z":9007199254740993,"a":-9223372036854775808,"m":[0.1,1e-300,2.0,-0.0]})",
        R"({"text":"line\nbreak \"quoted\" \u00e9","empty":{},"none":null,"list":[true,false,[]]})",
        R"([18446744073709551615])",
    };
    for (const char* text : texts) {
        Doc doc = ParseJson(text);
        EXPECT_EQ(ParseJson(WriteJson(doc)), doc) << text;
    }
    Doc doc = ParseJson(texts[0]);
    EXPECT_EQ(doc.AsMap().front().first, "z");
    EXPECT_EQ(doc.Find("z")->AsInt(), 9007199254740993);
    // Here the spelling itself must survive: 2.0 keeps its fraction and -0.0 its sign.
    EXPECT_EQ(WriteJson(doc), texts[0]);
    EXPECT_EQ(WriteJson(ParseJson(R"({"a":[1,2]})"), {.indent = 2}), "{\n  \"a\": [\n    1,\n    2\n  ]\n}");
}

TEST(Json, RecordsWriteTheStoredFormAndReadItBack) {
    Stats stats;
    // Far beyond 2^53, where neighbouring doubles lie 128 apart, so the final 1 would be lost in
    // one.
    stats.ticks = 638450000000000001;
    stats.wide = std::int64_t{1} << 60;
    // Written in numeric order, -5, 3, 10; sorted as text, 10 would come before 3.
    stats.byLevel = {{10, 2}, {-5, 2}, {3, 1}};
    // An unordered map is written sorted by key, so equal records give equal text whatever the
    // hash order.
    stats.counts = {{"fire", 4}, {"earth", 1}};
    stats.created = DateTime::FromCivil(2024, 3, 5, 7, 8, 9);
    stats.created.ticks += 7'500'000;  // fractions of a second are not stored
    stats.tint = Color::FromBytes(255, 128, 0);
    stats.offset = {1.5f, -2.0f, 0.25f};
    stats.turn = glm::quat(0.5f, 0.5f, 0.5f, 0.5f);
    stats.mood = Mood::Angry;
    std::string text = ToJson(stats);
    // Fields come in the order of the PLAT_RECORD list, and those still at their defaults are
    // written too. The wide integer is a quoted string, while `ticks` is a plain number.
    EXPECT_EQ(
        text,
        R"({"ticks":638450000000000001,"wide":"1152921504606846976","byLevel":{"-5":2,"3":1,"10":2},)"
        R"("counts":{"earth":1,"fire":4},"created":"2024-03-05T07:08:09Z","tint":"#FF8000",)"
        R"("offset":[1.5,-2.0,0.25],"turn":[0.5,0.5,0.5,0.5],"mood":"Angry","level":1,"name":"nobody","tips":[]})");
    Stats back;
    FromJson(text, back);
    EXPECT_EQ(back.ticks, stats.ticks);
    EXPECT_EQ(back.wide.value, stats.wide.value);
    EXPECT_EQ(back.byLevel, stats.byLevel);
    EXPECT_EQ(back.counts, stats.counts);
    // Compared with the whole second, not with stats.created, whose fraction was dropped in
    // writing.
    EXPECT_EQ(back.created, DateTime::FromCivil(2024, 3, 5, 7, 8, 9));
    EXPECT_EQ(back.created.kind, DateTime::Kind::Utc);
    EXPECT_EQ(back.tint, stats.tint);
    EXPECT_EQ(back.offset, stats.offset);
    EXPECT_EQ(back.turn, stats.turn);
    EXPECT_EQ(back.mood, Mood::Angry);

    // The year-1 default has no time zone, so it is written without the Z.
    EXPECT_EQ(ToJson(DateTime{}), R"("0001-01-01T00:00:00")");
    // A Monday, so days count from Sunday as 0.
    EXPECT_EQ(DateTime::FromCivil(2024, 3, 4).DayOfWeek(), 1);
}

struct Wrapped {
    Doc Data;
};
PLAT_RECORD(Wrapped, Data);

// The null case must come back as a null field, not vanish from the record.
TEST(Json, ADocumentFieldKeepsAnyValueWhole) {
    for (std::string text : {R"({"Data":{"b":[1,2.5,"x"],"a":null}})", R"({"Data":"text"})", R"({"Data":null})"}) {
        Wrapped wrapped;
        FromJson(text, wrapped);
        EXPECT_EQ(ToJson(wrapped), text);
    }
}

TEST(Json, StoredRecordsReadLeniently) {
    // Bare keys, unknown keys and nulls for value fields, as older records and other writers produce them.
    Stats stats;
    // Null resets a string to empty rather than keeping the default "nobody".
    FromJson(R"({level: 5, removedLongAgo: [1, {x: 2}], mood: null, created: null, name: null, tips: ["a"]})", stats);
    EXPECT_EQ(stats.level, 5);
    EXPECT_EQ(stats.mood, Mood::Calm);
    EXPECT_EQ(stats.created, DateTime{});
    EXPECT_EQ(stats.name, "");
    EXPECT_EQ(stats.tips, std::vector<std::string>{"a"});
    // A 64-bit field also takes its number as a quoted string.
    FromJson(R"({"ticks": "-9223372036854775807"})", stats);
    EXPECT_EQ(stats.ticks, -9223372036854775807);

    // A default context refuses the unknown keys that FromJson passed over above.
    ReadContext strict;
    EXPECT_THROW(Codec<Stats>::Read(ParseJson(R"({"unknown": 1})"), stats, strict), DocError);
    // Leniency ends where a value would have to be guessed: a word or a fraction for an integer,
    // or a day that does not exist, as February 2024 has 29.
    EXPECT_THROW(FromJson(R"({"level": "five"})", stats), DocError);
    EXPECT_THROW(FromJson(R"({"level": 1.5})", stats), DocError);
    EXPECT_THROW(FromJson(R"({"created": "2024-02-30T00:00:00Z"})", stats), DocError);
}

TEST(Json, IntegerMapsRejectWhatIsNotAnIntegerEntry) {
    using IntMap = std::map<int, int>;
    using NameMap = std::map<std::string, int>;
    IntMap map;
    ReadContext context = RecordReadContext();
    // The key " 01" reads as 1: a leading space and zero are accepted.
    Codec<IntMap>::Read(ParseJson(R"({" 01": 7, "-5": 2})"), map, context);
    EXPECT_EQ(map, (IntMap{{1, 7}, {-5, 2}}));
    // Among these, "1" and "01" are different texts but the same integer, so they count as a
    // repeat, and 4294967296 is 2^32, too large for an int.
    for (const char* bad : {R"({"a": 1})", R"({"1": 1.5})", R"({"1": null})", R"({"1": "2"})", R"({"1": 1, "01": 2})",
                            R"({"4294967296": 1})", R"({"": 1})"}) {
        EXPECT_THROW(Codec<IntMap>::Read(ParseJson(bad), map, context), DocError) << bad;
    }
    NameMap byName;
    Codec<NameMap>::Read(ParseJson(R"({"a": 1})"), byName, context);
    EXPECT_EQ(byName["a"], 1);
    // A null entry in a map is refused, though a null record field is accepted.
    EXPECT_THROW(Codec<NameMap>::Read(ParseJson(R"({"a": null})"), byName, context), DocError);
}

TEST(Json, MalformedTextIsAnErrorWithItsPlace) {
    struct Case {
        const char* text;
        const char* place;
    };
    // Places count from 1: in "[1,]" the bracket that should have been a value is column 4. Where
    // only the line is given, the column is left open.
    const Case cases[] = {
        {"{", "1:"}, {"[1,]", "1:4"},   {"{\n  \"a\" 1}", "2:7"},        {"tru", "1:"},
        {"", "1:1"}, {"[1] [2]", "1:"}, {"{\"a\": 1,\n bare: 2}", "2:"},  // bare keys only where asked for
    };
    for (const Case& c : cases) {
        try {
            ParseJson(c.text, {.file = std::make_shared<const std::string>("save.json")});
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const DocError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("save.json:") + c.place), std::string::npos)
                << c.text << " -> " << e.what();
        }
    }
    JsonReadOptions lenient = RecordJsonReadOptions();
    EXPECT_THROW(ParseJson("{bare 2}", lenient), DocError);
    EXPECT_THROW(ParseJson("{a: 1,, b: 2}", lenient), DocError);
}

TEST(Json, AKeyGivenTwiceIsRefused) {
    // Two values for one key would let a record read one way here and another way elsewhere.
    for (const char* text :
         {R"({"a": null, "a": null})", R"({"a": 1, "b": 2, "a": 3})", R"([{"x": {"y": 1, "y": 1}}])"}) {
        EXPECT_THROW(ParseJson(text), DocError) << text;
        EXPECT_THROW(ParseJson(text, RecordJsonReadOptions()), DocError) << text;
    }
    // Bare and quoted spellings are one key.
    EXPECT_THROW(ParseJson(R"({a: 1, "a": 2})", RecordJsonReadOptions()), DocError);
    // The same key in sibling maps is no repeat.
    EXPECT_NO_THROW(ParseJson(R"({"a": {"k": 1}, "b": {"k": 2}, "c": [{"k": 3}, {"k": 4}]})"));
}

TEST(Json, DeepNestingIsRefusedWithoutRecursion) {
    std::string deep(10'000, '[');
    EXPECT_THROW(ParseJson(deep + std::string(10'000, ']')), DocError);
    std::string objects;
    // Each opening takes five characters, so the 65th starts at column 64 * 5 + 1 = 321. The text
    // is never closed, yet the depth error comes first.
    for (int i = 0; i < 10'000; ++i) objects += "{\"a\":";
    try {
        ParseJson(objects);
        FAIL();
    } catch (const DocError& e) {
        EXPECT_NE(std::string(e.what()).find("1:321"), std::string::npos) << e.what();  // the 65th opening
    }

    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // The limit is inclusive: 64 levels by default, 25 with the record options.
    EXPECT_NO_THROW(ParseJson(nested(64)));
    EXPECT_THROW(ParseJson(nested(65)), DocError);
    EXPECT_NO_THROW(ParseJson(nested(25), RecordJsonReadOptions()));
    EXPECT_THROW(ParseJson(nested(26), RecordJsonReadOptions()), DocError);
    Doc doc = ParseJson(nested(26));
    // The record writer keeps to the reader's limit, so it does not store what could not be read
    // back.
    EXPECT_THROW(WriteJson(doc, RecordJsonWriteOptions()), DocError);
    EXPECT_NO_THROW(WriteJson(doc));
}

}  // namespace plat::testing_json
