// Itemising by face and script, then shaping each item with HarfBuzz through the font library.
#include "platform/text/text_shaper.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include "platform/text/line_breaker.h"
#include "platform/text/unicode.h"

namespace plat {

namespace {

struct Cluster {
    std::size_t start = 0;
    std::size_t end = 0;
    int member = 0;
    UScriptCode script = USCRIPT_COMMON;
    bool control = false;
};

bool IsNeutralScript(UScriptCode s) {
    return s == USCRIPT_COMMON || s == USCRIPT_INHERITED || s == USCRIPT_INVALID_CODE;
}

// Variation selectors, joiners and other invisible marks must not decide which face a cluster takes.
bool IgnoredForCoverage(char32_t cp) {
    return u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

bool Covers(const FontLibrary& library, FaceId face, std::string_view text, std::size_t start, std::size_t end) {
    for (std::size_t i = start; i < end;) {
        char32_t cp = DecodeUtf8(text, i);
        if (!IgnoredForCoverage(cp) && !library.HasCharacter(face, cp)) return false;
    }
    return true;
}

// Han, Hiragana and Katakana shape alike and mix freely in one line, so they are one run.
UScriptCode RunScript(UScriptCode s) {
    if (s == USCRIPT_HIRAGANA || s == USCRIPT_KATAKANA || s == USCRIPT_KATAKANA_OR_HIRAGANA) return USCRIPT_HAN;
    return s;
}

}  // namespace

bool IsLayoutControl(char32_t cp) {
    return cp == '\n' || cp == '\r' || cp == '\t' || cp == 0x2028 || cp == 0x2029 || cp == 0xFFFC || cp == 0x0B ||
           cp == 0x0C || cp == 0x85;
}

std::vector<ShapedRun> ShapeText(const FontLibrary& library, const FontFamily& family, std::string_view text,
                                 std::span<const ShapeSpan> spans, std::string_view language) {
    std::vector<ShapedRun> runs;
    if (family.Empty() || text.empty() || spans.empty()) return runs;
    std::vector<std::size_t> bounds = FindGraphemeBoundaries(text);

    // Classify every cluster: its face, its script, or a control character left to layout.
    std::vector<Cluster> clusters;
    clusters.reserve(bounds.size());
    int previousMember = -1;
    for (std::size_t b = 0; b + 1 < bounds.size(); ++b) {
        Cluster c{bounds[b], bounds[b + 1]};
        std::size_t i = c.start;
        char32_t first = DecodeUtf8(text, i);
        if (IsLayoutControl(first)) {
            c.control = true;
            clusters.push_back(c);
            continue;
        }
        bool neutral = true;
        for (std::size_t k = c.start; k < c.end;) {
            char32_t cp = DecodeUtf8(text, k);
            UErrorCode status = U_ZERO_ERROR;
            UScriptCode s = uscript_getScript(static_cast<UChar32>(cp), &status);
            if (!IsNeutralScript(s)) {
                c.script = RunScript(s);
                neutral = false;
                break;
            }
        }
        auto regular = [&](int m) { return family.members[m].regular; };
        if (neutral && previousMember >= 0 && Covers(library, regular(previousMember), text, c.start, c.end)) {
            c.member = previousMember;
        } else {
            c.member = -1;
            for (std::size_t m = 0; m < family.members.size(); ++m) {
                if (Covers(library, regular(static_cast<int>(m)), text, c.start, c.end)) {
                    c.member = static_cast<int>(m);
                    break;
                }
            }
            if (c.member < 0) {
                // No face has the whole cluster: take the first with its base character, else draw the primary
                // face's missing-glyph box.
                c.member = 0;
                for (std::size_t m = 0; m < family.members.size(); ++m) {
                    if (library.HasCharacter(regular(static_cast<int>(m)), first)) {
                        c.member = static_cast<int>(m);
                        break;
                    }
                }
            }
        }
        previousMember = c.member;
        clusters.push_back(c);
    }

    // Neutral clusters take the script of the text around them: the one before, or at the start the one after.
    UScriptCode current = USCRIPT_COMMON;
    for (Cluster& c : clusters) {
        if (c.control) continue;
        if (c.script == USCRIPT_COMMON) {
            c.script = current;
        } else {
            current = c.script;
        }
    }
    current = USCRIPT_LATIN;
    for (auto it = clusters.rbegin(); it != clusters.rend(); ++it) {
        if (it->control) continue;
        if (it->script == USCRIPT_COMMON) {
            it->script = current;
        } else {
            current = it->script;
        }
    }

    // Cut runs where the face, script or span changes, and shape each.
    std::size_t spanIndex = 0;
    auto spanAt = [&](std::size_t offset) {
        while (spanIndex + 1 < spans.size() && offset >= spans[spanIndex].end) ++spanIndex;
        return static_cast<int>(spanIndex);
    };
    std::size_t c = 0;
    while (c < clusters.size()) {
        if (clusters[c].control) {
            ++c;
            continue;
        }
        int span = spanAt(clusters[c].start);
        std::size_t e = c + 1;
        while (e < clusters.size() && !clusters[e].control && clusters[e].member == clusters[c].member &&
               clusters[e].script == clusters[c].script && clusters[e].start < spans[span].end)
            ++e;
        const FontFamily::Member& member = family.members[clusters[c].member];
        ShapedRun run;
        run.start = clusters[c].start;
        run.end = clusters[e - 1].end;
        run.span = span;
        run.pixelSize = spans[span].pixelSize;
        bool bold = spans[span].bold;
        run.face = bold && member.bold != kNoFace ? member.bold : member.regular;
        run.embolden = bold && member.bold == kNoFace;
        UScriptCode script = clusters[c].script;
        const char* scriptName = uscript_getShortName(script);
        std::string_view scriptTag = scriptName ? scriptName : "Zyyy";
        run.rightToLeft = uscript_isRightToLeft(script);
        run.glyphs = library.Shape(run.face, run.pixelSize, text, run.start, run.end, scriptTag, run.rightToLeft,
                                   language, run.embolden);
        runs.push_back(std::move(run));
        c = e;
    }
    return runs;
}

}  // namespace plat
