// The markup parser. It never throws: whatever it does not understand is shown as written.
#include "platform/text/rich_text.h"

#include <charconv>

#include "platform/text/unicode.h"

namespace plat {

namespace {

// Turns markup into plain text plus styled runs given as byte ranges of that text. Parse walks the
// source once and hands each bracketed piece to Tag; what Tag refuses goes through Append as
// ordinary characters. Accepted style tags sit on the open_ stack, from which Restyle works out
// current_, the style given to the text that follows. Sprites bypass the stack and add a
// placeholder character with a run of its own. A tag has to be checked in full before open_ or
// out_ changes, because a refused one is shown as written.
constexpr std::size_t kMaxTagLength = 256;

struct NamedColour {
    std::string_view name;
    std::uint32_t rgb;
};

// Names must be in lower case here, since ParseColour lowers the value before comparing. Colours
// are 0xRRGGBB and always come out opaque.
constexpr NamedColour kColours[] = {
    {"aqua", 0x00FFFF},      {"black", 0x000000},   {"blue", 0x0000FF},    {"brown", 0xA52A2A},  {"cyan", 0x00FFFF},
    {"darkblue", 0x0000A0},  {"fuchsia", 0xFF00FF}, {"green", 0x008000},   {"grey", 0x808080},   {"gray", 0x808080},
    {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},    {"magenta", 0xFF00FF}, {"maroon", 0x800000}, {"navy", 0x000080},
    {"olive", 0x808000},     {"orange", 0xFFA500},  {"purple", 0x800080},  {"red", 0xFF0000},    {"silver", 0xC0C0C0},
    {"teal", 0x008080},      {"white", 0xFFFFFF},   {"yellow", 0xFFFF00},
};

// Changes ASCII letters only, so the bytes of multi-byte UTF-8 characters pass through untouched.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Removes one matching pair of quotes; spaces inside them are kept. The size check keeps a lone
// quote character from counting as both ends.
std::string_view Unquote(std::string_view s) {
    s = Trim(s);
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        s = s.substr(1, s.size() - 2);
    return s;
}

// The whole string has to be a number, so "12abc" fails, as do "inf" and "nan", which from_chars
// itself accepts. After a failure `out` may already hold a partial value, so use it only when this
// returns true.
bool ParseNumber(std::string_view s, float& out) {
    s = Trim(s);
    if (s.empty()) return false;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
    return error == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One open tag and what it changes.
struct OpenTag {
    // The name a closing tag is matched against.
    std::string name;
    std::optional<glm::vec4> colour;
    std::optional<float> size;
    bool bold = false;
};

// Splits `key=value key2="value 2"` into pairs; the first pair may be the tag's own value.
std::vector<std::pair<std::string, std::string_view>> Attributes(std::string_view body) {
    // Keys are lowered copies, but values are views into the source text and must not outlive it.
    std::vector<std::pair<std::string, std::string_view>> out;
    std::size_t i = 0;
    while (i < body.size()) {
        while (i < body.size() && body[i] == ' ') ++i;
        if (i >= body.size()) break;
        std::size_t keyStart = i;
        while (i < body.size() && body[i] != '=' && body[i] != ' ') ++i;
        std::string key = Lower(body.substr(keyStart, i - keyStart));
        std::string_view value;
        if (i < body.size() && body[i] == '=') {
            ++i;
            std::size_t valueStart = i;
            if (i < body.size() && (body[i] == '"' || body[i] == '\'')) {
                char quote = body[i];
                std::size_t close = body.find(quote, i + 1);
                // A quoted value may contain spaces. Without a closing quote it runs to the end of
                // the body and keeps its opening quote.
                i = close == std::string_view::npos ? body.size() : close + 1;
            } else {
                while (i < body.size() && body[i] != ' ') ++i;
            }
            value = Unquote(body.substr(valueStart, i - valueStart));
        }
        out.emplace_back(std::move(key), value);
    }
    return out;
}

// Good for a single Parse call, as the result is moved out at the end.
class Parser {
  public:
    Parser(const TextRunStyle& base) : base_(base), current_(base) {}

    RichText Parse(std::string_view source, bool markup) {
        std::size_t i = 0;
        while (i < source.size()) {
            if (markup && source[i] == '<') {
                // Bounds the search for '>', so a stray '<' costs at most a short scan. A tag may
                // take 256 bytes with both its brackets.
                std::size_t limit = std::min(source.size(), i + kMaxTagLength);
                std::size_t close = std::string_view::npos;
                for (std::size_t k = i + 1; k < limit; ++k) {
                    if (source[k] == '>') {
                        close = k;
                        break;
                    }
                    // Another '<' means the first was plain text: in "a < b <b>" the first is
                    // shown and the second is tried as a tag.
                    if (source[k] == '<') break;
                }
                if (close != std::string_view::npos && Tag(source.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            // Only one character is taken here, so after a refused tag its '<' becomes text and
            // the rest of it is read again from the next character.
            std::size_t start = i;
            DecodeUtf8(source, i);
            Append(source.substr(start, i - start), current_);
        }
        return std::move(out_);
    }

  private:
    void Append(std::string_view bytes, const TextRunStyle& style) {
        std::size_t start = out_.text.size();
        out_.text.append(bytes);
        // Neighbouring text of equal style extends the last run, which keeps one run for a whole
        // stretch although text arrives a character at a time.
        if (!out_.runs.empty() && out_.runs.back().style == style) {
            out_.runs.back().end = out_.text.size();
        } else {
            out_.runs.push_back({start, out_.text.size(), style});
        }
    }

    // Rebuilds the style from the base by replaying the open tags, outermost first, so the
    // innermost colour or size wins. It must run after each change to open_.
    void Restyle() {
        current_ = base_;
        for (const OpenTag& tag : open_) {
            if (tag.colour) current_.colour = *tag.colour;
            if (tag.size) current_.size = *tag.size;
            if (tag.bold) current_.bold = true;
        }
    }

    // Applies one tag; false if it is not one we know, so that it is shown as text.
    bool Tag(std::string_view body) {
        body = Trim(body);
        if (body.empty()) return false;
        if (body.front() == '/') {
            std::string name = Lower(Trim(body.substr(1)));
            // Closes the innermost open tag of that name, even if others were opened after it;
            // those stay in force. In "<b><size=20>x</b>y" the y is no longer bold by that tag but
            // still has size 20.
            for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
                if (it->name == name) {
                    open_.erase(std::next(it).base());
                    Restyle();
                    return true;
                }
            }
            return false;
        }
        auto attributes = Attributes(body);
        if (attributes.empty()) return false;
        const std::string& name = attributes.front().first;
        std::string_view value = attributes.front().second;
        OpenTag tag{name};
        if (name == "b") {
            if (attributes.size() != 1 || !value.empty()) return false;
            tag.bold = true;
        } else if (name == "color" || name == "colour") {
            glm::vec4 colour;
            if (attributes.size() != 1 || !ParseColour(value, colour)) return false;
            tag.name = "color";
            tag.colour = colour;
        } else if (name == "size") {
            if (attributes.size() != 1) return false;
            float size = 0;
            if (!value.empty() && value.back() == '%') {
                if (!ParseNumber(value.substr(0, value.size() - 1), size)) return false;
                // Percentages refer to the base size, not the current one, so nesting does not
                // compound: with a base of 40, a 50% tag inside another 50% tag still gives 20.
                size = base_.size * size / 100.0f;
            } else {
                if (value.size() > 2 && value.substr(value.size() - 2) == "px") value.remove_suffix(2);
                if (!ParseNumber(value, size)) return false;
            }
            if (size <= 0) return false;
            tag.size = size;
        } else if (name == "sprite") {
            return Sprite(attributes);
        } else {
            return false;
        }
        open_.push_back(std::move(tag));
        Restyle();
        return true;
    }

    // Accepts both sprite=name and a separate name attribute, the latter winning. An unknown key
    // or a bad number refuses the whole tag. Nothing is pushed on open_, so a sprite needs no
    // closing tag.
    bool Sprite(const std::vector<std::pair<std::string, std::string_view>>& attributes) {
        TextRunStyle style = current_;
        style.bold = false;
        std::string_view spriteName = attributes.front().second;
        // The box is a square of the current text size unless told otherwise. Width and height
        // override their own side whatever the attribute order: size=30 width=40 gives 40 by 30.
        float side = current_.size;
        std::optional<float> width, height;
        for (std::size_t a = 1; a < attributes.size(); ++a) {
            const auto& [key, value] = attributes[a];
            float number = 0;
            if (key == "name") {
                spriteName = value;
            } else if (key == "size" && ParseNumber(value, number) && number > 0) {
                side = number;
            } else if (key == "width" && ParseNumber(value, number) && number > 0) {
                width = number;
            } else if (key == "height" && ParseNumber(value, number) && number > 0) {
                height = number;
            } else {
                return false;
            }
        }
        if (spriteName.empty()) return false;
        style.sprite = std::string(spriteName);
        style.spriteSize = {width.value_or(side), height.value_or(side)};
        // Each sprite is its own run, so that two in a row stay two boxes.
        out_.runs.push_back({out_.text.size(), out_.text.size() + 3, style});
        // U+FFFC, the object replacement character, takes three bytes in UTF-8, which is the
        // length given to the run above. The two must stay equal.
        out_.text.append("\xEF\xBF\xBC");
        return true;
    }

    TextRunStyle base_;
    TextRunStyle current_;
    std::vector<OpenTag> open_;
    RichText out_;
};

}  // namespace

// Reads #rgb, #rrggbb, #rrggbbaa or a colour name in any letter case, giving channels from 0 to 1.
// On failure `colour` is left as it was.
bool ParseColour(std::string_view value, glm::vec4& colour) {
    value = Trim(value);
    if (!value.empty() && value.front() == '#') {
        std::string_view hex = value.substr(1);
        if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) return false;
        std::array<int, 8> d{};
        for (std::size_t k = 0; k < hex.size(); ++k) {
            d[k] = HexDigit(hex[k]);
            if (d[k] < 0) return false;
        }
        auto channel = [&](int hi, int lo) { return static_cast<float>(hi * 16 + lo) / 255.0f; };
        if (hex.size() == 3) {
            // Each short digit is doubled: #f80 gives 255, 136 and 0 before the division.
            colour = {channel(d[0], d[0]), channel(d[1], d[1]), channel(d[2], d[2]), 1.0f};
        } else {
            colour = {channel(d[0], d[1]), channel(d[2], d[3]), channel(d[4], d[5]),
                      hex.size() == 8 ? channel(d[6], d[7]) : 1.0f};
        }
        return true;
    }
    std::string name = Lower(value);
    for (const NamedColour& c : kColours) {
        if (c.name == name) {
            colour = {static_cast<float>((c.rgb >> 16) & 0xFF) / 255.0f,
                      static_cast<float>((c.rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(c.rgb & 0xFF) / 255.0f,
                      1.0f};
            return true;
        }
    }
    return false;
}

RichText ParseRichText(std::string_view source, const TextRunStyle& base, bool markup) {
    // A fresh parser for each call, so tags left open at the end of one text do not carry over
    // into the next.
    return Parser(base).Parse(source, markup);
}

}  // namespace plat
