// A seeded corpus of bad input: broken JSON made from a valid document, and hostile strings to put into the text
// fields a player types (names, chat, descriptions, searches). The same seed makes the same corpus, so a failure
// names the case that found it and comes back when run again.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace harrowdel::testing {

struct BadInput {
    std::string kind;  // what was broken, for the failure message
    std::string text;
};

class BadInputCorpus {
  public:
    explicit BadInputCorpus(std::uint32_t seed) : random_(seed) {}

    // `count` broken forms of `valid`, a few of every kind, then random ones.
    std::vector<BadInput> BrokenJson(const nlohmann::json& valid, int count) {
        const std::string text = valid.dump();
        std::vector<BadInput> corpus;
        corpus.push_back({"empty", ""});
        corpus.push_back({"deeply nested arrays", std::string(100000, '[') + std::string(100000, ']')});
        corpus.push_back({"deeply nested objects", Repeat("{\"a\":", 20000) + "1" + std::string(20000, '}')});
        corpus.push_back({"unclosed nesting", std::string(50000, '[')});
        corpus.push_back({"not an object", "[1,2,3]"});
        corpus.push_back({"a bare string", "\"text\""});
        corpus.push_back({"null", "null"});
        for (int i = static_cast<int>(corpus.size()); i < count; ++i) corpus.push_back(Break(valid, text, i));
        if (static_cast<int>(corpus.size()) > count) corpus.resize(static_cast<std::size_t>(count));
        return corpus;
    }

    // `count` hostile strings, the fixed ones first, then random mixes of their pieces.
    std::vector<BadInput> HostileStrings(int count) {
        std::vector<BadInput> corpus;
        for (const BadInput& piece : Pieces()) corpus.push_back(piece);
        corpus.push_back({"overlong text", Repeat("W", 100000)});
        corpus.push_back({"overlong wide text", Repeat("\xe9\xbe\x98", 20000)});
        while (static_cast<int>(corpus.size()) < count) {
            const auto& pieces = Pieces();
            std::string mixed;
            const int parts = 1 + Below(5);
            for (int i = 0; i < parts; ++i)
                mixed += pieces[static_cast<std::size_t>(Below(static_cast<int>(pieces.size())))].text;
            corpus.push_back({"mixed", mixed});
        }
        if (static_cast<int>(corpus.size()) > count) corpus.resize(static_cast<std::size_t>(count));
        return corpus;
    }

    // Whether `text` is well-formed UTF-8: what a hostile string must be before it reaches JSON built by the
    // library, which refuses anything else.
    static bool IsUtf8(const std::string& text) {
        try {
            (void)nlohmann::json(text).dump();
            return true;
        } catch (const nlohmann::json::exception&) {
            return false;
        }
    }

  private:
    static std::string Repeat(const std::string& piece, int times) {
        std::string out;
        out.reserve(piece.size() * static_cast<std::size_t>(times));
        for (int i = 0; i < times; ++i) out += piece;
        return out;
    }
    int Below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }

    static const std::vector<BadInput>& Pieces() {
        static const std::vector<BadInput> pieces = {
            {"control characters", std::string("a\0b\x01\x07\x08\x1b[31m\r\n\t\x7f", 14)},
            {"bidirectional marks",
             "\xe2\x80\xae"
             "evil"
             "\xe2\x80\xac\xe2\x81\xa6x\xe2\x81\xa9\xe2\x80\x8f"},
            {"zero width", "\xe2\x80\x8b\xe2\x80\x8d\xef\xbb\xbf"},
            {"rich-text tags", "<color=#ff0000><b>big</b></color><size=400>X</size><sprite=0>[b]x[/b]"},
            {"format specifiers", "%s%n%x%p%08d {0} {} {:>9999} ${name} {{player}} %%"},
            {"quotes", "\"'`\\\"\\'\xe2\x80\x9c\xe2\x80\x9d\xe2\x80\x98"},
            {"markup and script", "<script>alert(1)</script>&amp;&#0;"},
            {"path and query", "../../etc/passwd?a=b&c=%00#x;DROP TABLE players;--"},
            {"emoji and combining marks",
             "\xf0\x9f\x92\x80"
             "a\xcc\x8a\xcc\x8a\xcc\x8a\xcc\x8a\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa9"},
            {"right-to-left script", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7"},
            {"blank", "   "},
            {"nothing", ""},
        };
        return pieces;
    }

    // One broken form of `valid`; `i` chooses the kind so that each comes round in turn.
    BadInput Break(const nlohmann::json& valid, const std::string& text, int i) {
        switch (i % 7) {
            case 0:
                return {"truncated", text.substr(0, static_cast<std::size_t>(Below(static_cast<int>(text.size()))))};
            case 1: {
                static const char* huge[] = {"1e999999",
                                             "-1e999999",
                                             "123456789012345678901234567890",
                                             "-9223372036854775809",
                                             "18446744073709551616",
                                             "1e-999999",
                                             "-0",
                                             "NaN",
                                             "Infinity",
                                             "0x10",
                                             "01"};
                return {"huge number", Replaced(valid, nlohmann::json::parse("0"), huge[Below(11)])};
            }
            case 2: {
                static const char* bad[] = {"\xff\xfe", "\xc0\xaf", "\xed\xa0\x80", "\xf8\x88\x80\x80\x80",
                                            "\x80",     "\xe2\x82"};
                std::string broken = text;
                const auto at = static_cast<std::size_t>(Below(static_cast<int>(broken.size()) + 1));
                broken.insert(at, bad[Below(6)]);
                // Inside a string the bytes are read as text; elsewhere they are stray bytes. Both are broken.
                return {"invalid UTF-8", broken};
            }
            case 3: {
                if (!valid.is_object() || valid.empty()) return {"duplicate keys", "{\"a\":1,\"a\":\"two\"}"};
                auto it = valid.begin();
                std::advance(it, Below(static_cast<int>(valid.size())));
                std::string body = text;
                body.insert(body.size() - 1, ",\"" + it.key() + "\":" + nlohmann::json(WrongType(it.value())).dump());
                return {"duplicate keys", body};
            }
            case 4:
                return {"wrong types", Replaced(valid, nlohmann::json::object(), "")};
            case 5: {
                std::string broken = text;
                const auto at = static_cast<std::size_t>(Below(static_cast<int>(broken.size())));
                broken[at] = "{}[]\",:\\"[Below(8)];
                return {"stray punctuation", broken};
            }
            default: {
                const auto& pieces = Pieces();
                const std::string hostile =
                    pieces[static_cast<std::size_t>(Below(static_cast<int>(pieces.size())))].text;
                return {"hostile string", Replaced(valid, nlohmann::json(hostile), "")};
            }
        }
    }

    nlohmann::json WrongType(const nlohmann::json& value) {
        static const nlohmann::json others[] = {nullptr,
                                                true,
                                                -1,
                                                4294967296LL,
                                                1.5,
                                                "text",
                                                nlohmann::json::array(),
                                                nlohmann::json::object(),
                                                {{"x", 1}},
                                                nlohmann::json::array({1, "a"})};
        for (;;) {
            const nlohmann::json& other = others[Below(10)];
            if (other.type() != value.type()) return other;
        }
    }

    // `valid` with one of its values (at any depth) replaced: by a value of another type when `replacement` is an
    // empty object and `raw` empty, by `replacement` when `raw` is empty, else by the raw text `raw`.
    std::string Replaced(nlohmann::json valid, const nlohmann::json& replacement, const std::string& raw) {
        std::vector<nlohmann::json::json_pointer> leaves;
        Collect(valid, nlohmann::json::json_pointer(), leaves);
        if (leaves.empty()) return raw.empty() ? replacement.dump() : raw;
        const auto& where = leaves[static_cast<std::size_t>(Below(static_cast<int>(leaves.size())))];
        if (!raw.empty()) {
            valid[where] = "\x01marker\x01";
            std::string text = valid.dump();
            const std::string marker = "\"\\u0001marker\\u0001\"";
            text.replace(text.find(marker), marker.size(), raw);
            return text;
        }
        valid[where] = replacement.is_object() && replacement.empty() ? WrongType(valid[where]) : replacement;
        return valid.dump();
    }
    static void Collect(const nlohmann::json& value, const nlohmann::json::json_pointer& at,
                        std::vector<nlohmann::json::json_pointer>& leaves) {
        if (!at.empty()) leaves.push_back(at);
        if (value.is_object())
            for (auto it = value.begin(); it != value.end(); ++it) Collect(it.value(), at / it.key(), leaves);
        else if (value.is_array())
            for (std::size_t i = 0; i < value.size(); ++i) Collect(value[i], at / i, leaves);
    }

    std::mt19937 random_;
};

}  // namespace harrowdel::testing
