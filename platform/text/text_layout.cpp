// Line breaking, alignment, overflow and quad generation for laid out text.
#include "platform/text/text_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/text/line_breaker.h"
#include "platform/text/rich_text.h"
#include "platform/text/text_shaper.h"
#include "platform/text/unicode.h"

namespace plat {

namespace {

constexpr float kFitSlack = 0.01f;
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

enum class ItemKind { Glyphs, Newline, Tab, Sprite, Empty };

// One cluster of the shown text: what line breaking, alignment and drawing move around.
struct Item {
    // Half-open byte range in the shown text, not in the markup source.
    std::size_t start = 0;
    std::size_t end = 0;
    ItemKind kind = ItemKind::Glyphs;
    float advance = 0;
    // Index into runs_; it stays -1 for newlines, tabs, sprites and empty items, so check the kind
    // before using it.
    int run = -1;  // shaped run, for glyph items
    int glyphBegin = 0;
    int glyphEnd = 0;
    int style = 0;  // rich text run
    bool space = false;
};

// A half-open range of items. Neighbouring lines adjoin when breaking is done: the end of one is
// the begin of the next. BreakLines fills the first three fields by position, so their order
// matters.
struct Line {
    int begin = 0;  // items
    int end = 0;
    bool hard = false;
    float ascender = 0;
    float descender = 0;
    float gap = 0;
    // Measured down from the top of the text block; the vertical alignment offset is added only in
    // Finish.
    float baseline = 0;
    float width = 0;  // without trailing spaces
    float x = 0;
    float justifyExtra = 0;   // added after each stretchable item
    bool justifyAll = false;  // stretch every gap, not only spaces
};

// Rounds to the nearest whole size and keeps it in 1..4095, so 35.5 becomes 36 and a zero size
// from markup becomes 1. Shaping and line metrics both go through here, which keeps line heights
// in step with the glyphs.
int PixelSize(float size) {
    return std::clamp(static_cast<int>(std::lround(size)), 1, 4095);
}

class Layouter {
  public:
    // Keeps references and a view, not copies: the library, source and style must outlive the
    // layouter.
    Layouter(const FontLibrary& library, std::string_view source, const TextStyle& style)
        : library_(library), source_(source), style_(style) {}

    // Parses, shapes and breaks the text at a base size; afterwards Lines() and Height() describe it.
    void Run(float baseSize, bool wrap, float maxWidth) {
        // The order is fixed: breaking needs the items and their advances, and measuring needs the
        // final item range of each line.
        Prepare(baseSize);
        BreakLines(wrap, maxWidth);
        MeasureLines();
    }

    // The first baseline sits one ascender below zero, so the last baseline plus its descender is
    // the whole height. No gap is counted below the last line.
    float Height() const {
        if (lines_.empty()) return 0;
        return lines_.back().baseline + lines_.back().descender;
    }
    float Width() const {
        float w = 0;
        for (const Line& line : lines_) w = std::max(w, line.width);
        return w;
    }

    // A limit of zero or less is no limit and passes.
    bool Fits(float maxWidth, float maxHeight) const {
        if (maxHeight > 0 && Height() > maxHeight + kFitSlack) return false;
        if (maxWidth > 0 && Width() > maxWidth + kFitSlack) return false;
        return true;
    }

    // Call once, after Run. It cuts and extends the lines and items in place, so Height() and
    // Width() then describe the text after overflow.
    TextLayout Finish(FontLibrary& library, float baseSize);

  private:
    void Prepare(float baseSize);
    void BreakLines(bool wrap, float maxWidth);
    void KeepLastCharacterCompany(const std::vector<int>& segments, float maxWidth);
    void MeasureLines();
    void ApplyOverflow(TextLayout& out);
    void CutLineToWidth(Line& line, float maxWidth, bool ellipsis);
    void Align();
    FaceMetrics MetricsAt(float size) const;
    float ContentWidth(int begin, int end) const;
    const TextRunStyle& StyleOf(const Item& item) const { return rich_.runs[item.style].style; }

    const FontLibrary& library_;
    std::string_view source_;
    const TextStyle& style_;
    float scale_ = 1;
    RichText rich_;
    std::vector<ShapedRun> runs_;
    std::vector<Item> items_;
    std::vector<Line> lines_;
};

FaceMetrics Layouter::MetricsAt(float size) const {
    // Line metrics come from the regular face of the family's first member, also for bold text or
    // glyphs taken from another member, so such glyphs do not change the line height. The family
    // must not be empty; the public functions check that first.
    return library_.Metrics(style_.font.members.front().regular, static_cast<float>(PixelSize(size)));
}

void Layouter::Prepare(float baseSize) {
    TextRunStyle base;
    base.colour = style_.colour;
    base.size = style_.size;
    base.bold = style_.bold;
    rich_ = ParseRichText(source_, base, style_.richText);
    // Best fit scales every size, those set by markup included.
    scale_ = style_.size > 0 ? baseSize / style_.size : 1.0f;
    // Markup is parsed against the style's own size and scaled afterwards, so absolute and
    // relative sizes shrink alike. With a style size of 40 and a base size of 20 the scale is 0.5,
    // and <size=60> ends up as 30.
    for (StyledRun& run : rich_.runs) {
        run.style.size *= scale_;
        run.style.spriteSize *= scale_;
    }
    // Keeps at least one run in the list, because styleAt, StyleOf and the height of an empty line
    // index it without a check.
    if (rich_.runs.empty()) rich_.runs.push_back({0, 0, base});

    std::vector<ShapeSpan> spans;
    spans.reserve(rich_.runs.size());
    for (const StyledRun& run : rich_.runs)
        spans.push_back({run.start, run.end, PixelSize(run.style.size), run.style.bold});
    runs_ = style_.font.Empty() ? std::vector<ShapedRun>{}
                                : ShapeText(library_, style_.font, rich_.text, spans, style_.language);

    // Items in text order: the clusters of each shaped run, with the control characters between runs.
    items_.clear();
    const std::string& text = rich_.text;
    std::size_t styleIndex = 0;
    // Finds the rich text run that holds an offset. The index only moves forward, so offsets must
    // be asked for in rising order, which the walk below does. An offset at the very end of the
    // text stays with the last run.
    auto styleAt = [&](std::size_t offset) {
        while (styleIndex + 1 < rich_.runs.size() && offset >= rich_.runs[styleIndex].end) ++styleIndex;
        return static_cast<int>(styleIndex);
    };
    // Turns the bytes that no shaped run covers into items, one per code point. DecodeUtf8 moves i
    // past the code point it reads, which is what advances the loop.
    auto addControls = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to;) {
            Item item;
            item.start = i;
            char32_t cp = DecodeUtf8(text, i);
            // "\r\n" is one newline item, so it cannot be split over two lines.
            if (cp == '\r' && i < to && text[i] == '\n') ++i;
            item.end = i;
            item.style = styleAt(item.start);
            const TextRunStyle& s = rich_.runs[item.style].style;
            if (cp == '\n' || cp == '\r' || cp == 0x2028 || cp == 0x2029 || cp == 0x0B || cp == 0x0C || cp == 0x85) {
                item.kind = ItemKind::Newline;
            } else if (cp == '\t') {
                item.kind = ItemKind::Tab;
                item.space = true;
                // A tab is a fixed step of twice the font size, 72 pixels at size 36, and does not
                // snap to columns. Being a space, it is left out of the width at a line's end and
                // can stretch in justified text.
                item.advance = s.size * 2.0f;
            } else if (cp == 0xFFFC && !s.sprite.empty()) {
                // U+FFFC counts as a sprite only inside a run that names one. The same character
                // in ordinary text becomes an empty item with no width.
                item.kind = ItemKind::Sprite;
                item.advance = s.spriteSize.x;
            } else {
                item.kind = ItemKind::Empty;
            }
            items_.push_back(item);
        }
    };
    std::size_t cursor = 0;
    std::vector<std::size_t> starts;
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        const ShapedRun& run = runs_[r];
        // Fills the gap between the previous shaped run and this one. The runs must come in text
        // order for this to work.
        addControls(cursor, run.start);
        int style = styleAt(run.start);
        const auto& glyphs = run.glyphs;
        std::size_t firstItem = items_.size();
        for (std::size_t g = 0; g < glyphs.size();) {
            // Neighbouring glyphs with the same cluster value form one item, so a letter and its
            // combining mark are never separated by a break. Clusters 0, 0, 2 give two items, the
            // first holding two glyphs.
            std::size_t e = g + 1;
            while (e < glyphs.size() && glyphs[e].cluster == glyphs[g].cluster) ++e;
            Item item;
            item.start = glyphs[g].cluster;
            item.run = static_cast<int>(r);
            item.glyphBegin = static_cast<int>(g);
            item.glyphEnd = static_cast<int>(e);
            item.style = style;
            for (std::size_t k = g; k < e; ++k) item.advance += glyphs[k].advance;
            std::size_t p = item.start;
            // The first code point decides for the whole cluster.
            item.space = IsWhiteSpace(DecodeUtf8(text, p));
            items_.push_back(item);
            g = e;
        }
        // A cluster ends where the next one starts; in right-to-left runs the glyphs come last to first.
        starts.clear();
        for (std::size_t k = firstItem; k < items_.size(); ++k) starts.push_back(items_[k].start);
        std::sort(starts.begin(), starts.end());
        for (std::size_t k = firstItem; k < items_.size(); ++k) {
            // Takes the next larger start, whatever the glyph order. In a right-to-left run over
            // bytes 0..6 with glyph clusters 4, 2, 0, the sorted starts are 0, 2, 4: the item at 4
            // ends at 6, the one at 2 ends at 4 and the one at 0 ends at 2.
            auto next = std::upper_bound(starts.begin(), starts.end(), items_[k].start);
            items_[k].end = next == starts.end() ? run.end : *next;
        }
        cursor = run.end;
    }
    // The rest after the last shaped run, such as a final newline, or the whole text when nothing
    // was shaped.
    addControls(cursor, text.size());
}

// Width of an item range without the spaces and newlines at its end; spaces further in do count.
// Advances of 10, 10 and a final space of 5 give 20, and a range of spaces alone gives 0.
float Layouter::ContentWidth(int begin, int end) const {
    int last = end;
    while (last > begin && (items_[last - 1].space || items_[last - 1].kind == ItemKind::Newline)) --last;
    float w = 0;
    for (int i = begin; i < last; ++i) w += items_[i].advance;
    return w;
}

void Layouter::BreakLines(bool wrap, float maxWidth) {
    lines_.clear();
    bool limit = wrap && maxWidth > 0;
    // Soft breaks matter only when the text is wider than the line: when even the sum of every advance fits, no
    // line is ever cut but at a newline, and the full break rules need not run (a HUD counter never wraps).
    bool mayWrap = false;
    if (limit) {
        float widest = 0;
        // Negative advances count as zero. Otherwise one could pull the sum under the limit
        // although a part of the text is wider than the line.
        for (const Item& it : items_) widest += std::max(it.advance, 0.0f);
        mayWrap = widest > maxWidth + kFitSlack;
    }
    std::vector<LineBreak> breaks =
        mayWrap ? FindLineBreaks(rich_.text, style_.language) : FindHardLineBreaks(rich_.text);
    int lineBegin = 0;
    float lineWidth = 0;  // trailing spaces included
    // Ends the current line before item `end` and starts the next one there with no width used.
    auto close = [&](int end, bool hard) {
        lines_.push_back({lineBegin, end, hard});
        lineBegin = end;
        lineWidth = 0;
    };
    int item = 0;
    const int count = static_cast<int>(items_.size());
    std::vector<int> segments;  // the item each segment starts at, in order
    for (const LineBreak& br : breaks) {
        int segBegin = item;
        while (item < count && items_[item].start < br.offset) ++item;
        int segEnd = item;
        // Break offsets with no items between them are skipped, but a hard break still goes on to
        // close a line, even an empty one.
        if (segEnd == segBegin && !br.hard) continue;
        if (segEnd > segBegin) segments.push_back(segBegin);
        // The fit test leaves out trailing spaces, while the running width includes them. In a 100
        // pixel line with 60 used, a word of 38 plus a space of 6 still fits at 98; the running
        // width becomes 104 and the next word wraps.
        float content = ContentWidth(segBegin, segEnd);
        float total = 0;
        for (int i = segBegin; i < segEnd; ++i) total += items_[i].advance;
        // First try moving the whole segment to a new line. This resets lineWidth, so the next
        // test asks whether the segment fits on a line by itself.
        if (limit && segBegin > lineBegin && lineWidth + content > maxWidth + kFitSlack) close(segBegin, false);
        if (limit && lineWidth + content > maxWidth + kFitSlack) {
            // A word longer than the line: break it between clusters.
            for (int i = segBegin; i < segEnd; ++i) {
                const Item& it = items_[i];
                // The test against lineBegin leaves at least one cluster on each line, so a box
                // narrower than a single glyph still makes progress. Spaces never start a forced
                // line. Five clusters of 10 in a width of 25 become lines of two, two and one.
                if (!it.space && it.kind != ItemKind::Newline && i > lineBegin &&
                    lineWidth + it.advance > maxWidth + kFitSlack)
                    close(i, false);
                lineWidth += it.advance;
            }
        } else {
            lineWidth += total;
        }
        if (br.hard) close(segEnd, true);
    }
    // Closes what is left over. Empty text still gets one empty line, and text whose last line
    // ended at a hard break gets an empty line after it, with a height of its own.
    if (item < count || lineBegin < count || lines_.empty() || lines_.back().hard) close(count, false);
    if (limit) KeepLastCharacterCompany(segments, maxWidth);
}

// Chinese and Japanese break between any two characters, so a paragraph may end on a line that holds one character
// and its punctuation alone. Such a line takes the character before it along, when the two fit.
void Layouter::KeepLastCharacterCompany(const std::vector<int>& segments, float maxWidth) {
    // Tests the first code point of a cluster for kana or a Chinese character; Hangul is not
    // included. Indices past the end and items other than glyphs give false.
    auto ideographAt = [&](int index) {
        if (index >= static_cast<int>(items_.size()) || items_[index].kind != ItemKind::Glyphs) return false;
        std::size_t at = items_[index].start;
        char32_t cp = DecodeUtf8(rich_.text, at);
        return (cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x3400 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
               (cp >= 0x20000 && cp <= 0x3FFFF);
    };
    for (std::size_t l = 1; l < lines_.size(); ++l) {
        Line& prev = lines_[l - 1];
        Line& last = lines_[l];
        bool endsParagraph = last.hard || l + 1 == lines_.size();
        // Only the last line of a paragraph is a candidate, and the line above must belong to the
        // same paragraph.
        if (prev.hard || !endsParagraph || !ideographAt(last.begin)) continue;
        auto firstAfter = std::upper_bound(segments.begin(), segments.end(), last.begin);
        if (firstAfter != segments.end() && *firstAfter < last.end) {
            // More than one segment, unless the rest is the paragraph's newline.
            bool onlyNewline = true;
            for (int i = *firstAfter; i < last.end; ++i)
                if (items_[i].kind != ItemKind::Newline) onlyNewline = false;
            if (!onlyNewline) continue;
        }
        // The segment starts are sorted, so the one just before this line's begin is the last
        // segment of the line above.
        auto before = std::lower_bound(segments.begin(), segments.end(), last.begin);
        if (before == segments.begin()) continue;
        int moved = *std::prev(before);
        // The line above keeps a segment of its own.
        if (moved <= prev.begin || !ideographAt(moved)) continue;
        // The lines adjoin, so this measures the moved segment and the old last line together. Six
        // characters of 20 in a width of 100 first break as five and one, then become four and
        // two.
        if (ContentWidth(moved, last.end) > maxWidth + kFitSlack) continue;
        prev.end = moved;
        last.begin = moved;
    }
}

void Layouter::MeasureLines() {
    float previousDescender = 0;
    float previousGap = 0;
    for (std::size_t l = 0; l < lines_.size(); ++l) {
        Line& line = lines_[l];
        line.ascender = line.descender = line.gap = 0;
        auto include = [&](float size) {
            FaceMetrics m = MetricsAt(size);
            line.ascender = std::max(line.ascender, m.ascender);
            line.descender = std::max(line.descender, m.descender);
            // Starting from 0, the maximum discards a negative gap, which a face with a line
            // height below ascender plus descender would give.
            line.gap = std::max(line.gap, m.lineHeight - m.ascender - m.descender);
        };
        for (int i = line.begin; i < line.end; ++i) {
            const Item& it = items_[i];
            const TextRunStyle& s = StyleOf(it);
            include(s.size);
            if (it.kind == ItemKind::Sprite) {
                // The sprite is centred 0.3 of the font size above the baseline. At size 40 a
                // sprite 60 high needs 42 above and 18 below. Finish places sprites with the same
                // factor, so change both together.
                float centre = s.size * 0.3f;
                line.ascender = std::max(line.ascender, centre + s.spriteSize.y * 0.5f);
                line.descender = std::max(line.descender, s.spriteSize.y * 0.5f - centre);
            }
        }
        if (line.begin == line.end) {
            // An empty line has the height of the text just before it.
            int at = std::min(line.begin, static_cast<int>(items_.size())) - 1;
            // For empty text there is no item before, and the last rich text run gives the size.
            include(at >= 0 ? StyleOf(items_[at]).size : rich_.runs.back().style.size);
        }
        float spacing = style_.lineSpacing;
        // The spacing factor scales the whole distance between baselines, and the larger of the
        // two neighbouring gaps is used, not their sum. A descender of 8, an ascender of 30 and a
        // gap of 2 at spacing 1.5 put the baselines 60 apart.
        line.baseline = l == 0 ? line.ascender
                               : lines_[l - 1].baseline +
                                     spacing * (previousDescender + line.ascender + std::max(previousGap, line.gap));
        line.width = ContentWidth(line.begin, line.end);
        previousDescender = line.descender;
        previousGap = line.gap;
    }
}

// Drops clusters from the end of a line until it (and an ellipsis, if asked) fits the width.
void Layouter::CutLineToWidth(Line& line, float maxWidth, bool ellipsis) {
    float ellipsisWidth = 0;
    ShapedRun dots;
    if (ellipsis) {
        int lastStyle = line.end > line.begin ? items_[line.end - 1].style : 0;
        const TextRunStyle& s = rich_.runs[lastStyle].style;
        ShapeSpan span{0, kEllipsis.size(), PixelSize(s.size), s.bold};
        // The ellipsis is shaped before anything is cut, because its width decides how many
        // clusters can stay. If shaping yields nothing, the line is cut without one.
        auto shaped = ShapeText(library_, style_.font, kEllipsis, {&span, 1}, style_.language);
        if (!shaped.empty()) {
            dots = std::move(shaped.front());
            for (const ShapedGlyph& g : dots.glyphs) ellipsisWidth += g.advance;
        }
        (void)lastStyle;
    }
    // Dropped items stay in items_ but no longer belong to the line. Ten clusters of 10 with an
    // ellipsis of 12 in a width of 100 keep eight: nine would need 102. Without a width limit
    // nothing is dropped here.
    while (line.end > line.begin && maxWidth > 0 &&
           ContentWidth(line.begin, line.end) + ellipsisWidth > maxWidth + kFitSlack)
        --line.end;
    // Spaces before the ellipsis would leave a gap.
    while (ellipsis && line.end > line.begin && items_[line.end - 1].space) --line.end;
    if (ellipsis && !dots.glyphs.empty()) {
        Item item;
        // The ellipsis is not part of the shown text, so its byte range is empty and lies where
        // the kept text ends.
        item.start = item.end = line.end > line.begin ? items_[line.end - 1].end
                                : items_.empty()      ? 0
                                                      : items_[line.begin].start;
        // Taken before the push below, so it is the index the new run will have.
        item.run = static_cast<int>(runs_.size());
        item.glyphBegin = 0;
        item.glyphEnd = static_cast<int>(dots.glyphs.size());
        item.style = line.end > line.begin ? items_[line.end - 1].style : 0;
        item.advance = ellipsisWidth;
        runs_.push_back(std::move(dots));
        items_.insert(items_.begin() + line.end, item);
        // Items after the cut line shift by one.
        for (Line& other : lines_) {
            if (&other == &line) continue;
            if (other.begin >= line.end) {
                ++other.begin;
                ++other.end;
            }
        }
        // The line takes in the new item only now, because the loop above compares with the place
        // of insertion.
        ++line.end;
    }
    line.width = ContentWidth(line.begin, line.end);
}

// Height is handled first, so lines that are dropped anyway are not cut to the width.
void Layouter::ApplyOverflow(TextLayout& out) {
    if (style_.overflow == TextOverflow::Overflow) return;
    bool ellipsis = style_.overflow == TextOverflow::Ellipsis;
    float maxHeight = style_.box.y;
    if (maxHeight > 0) {
        // Counts the leading lines whose bottom edge is inside the box. With bottoms at 40, 80 and
        // 120 and a height of 100, two stay. If not even the first fits, no line is left to carry
        // an ellipsis.
        std::size_t keep = 0;
        while (keep < lines_.size() && lines_[keep].baseline + lines_[keep].descender <= maxHeight + kFitSlack) ++keep;
        if (keep < lines_.size()) {
            out.truncated = true;
            lines_.resize(keep);
            if (ellipsis && keep > 0) {
                Line& last = lines_.back();
                // Marks the line as a paragraph end, which Align does not stretch.
                last.hard = true;
                CutLineToWidth(last, style_.box.x, true);
            }
        }
    }
    float maxWidth = style_.box.x;
    if (maxWidth > 0) {
        for (Line& line : lines_) {
            if (line.width > maxWidth + kFitSlack) {
                out.truncated = true;
                CutLineToWidth(line, maxWidth, ellipsis);
            }
        }
    }
}

void Layouter::Align() {
    // Without a box width the widest line is the frame, so lines align against each other: widths
    // of 100 and 60, centred, start at 0 and 20.
    float frame = style_.box.x > 0 ? style_.box.x : Width();
    for (std::size_t l = 0; l < lines_.size(); ++l) {
        Line& line = lines_[l];
        // Negative for a line wider than the frame. A centred line then sticks out on both sides
        // and a right-aligned one on the left.
        float free = frame - line.width;
        line.x = 0;
        line.justifyExtra = 0;
        switch (style_.horizontal) {
            case HorizontalAlign::Left:
                break;
            case HorizontalAlign::Centre:
                line.x = std::round(free * 0.5f);
                break;
            case HorizontalAlign::Right:
                line.x = free;
                break;
            case HorizontalAlign::Justified: {
                bool lastOfParagraph = line.hard || l + 1 == lines_.size();
                if (lastOfParagraph || free <= 0) break;
                int last = line.end;
                while (last > line.begin && (items_[last - 1].space || items_[last - 1].kind == ItemKind::Newline))
                    --last;
                int spaces = 0;
                for (int i = line.begin; i < last; ++i) spaces += items_[i].space ? 1 : 0;
                if (spaces > 0) {
                    // Only spaces before the last visible item share the free width; 30 pixels
                    // over three spaces adds 10 to each.
                    line.justifyExtra = free / static_cast<float>(spaces);
                } else if (last - line.begin > 1) {
                    // A line without inner spaces, as in Chinese or Japanese, stretches between
                    // its clusters instead. Five clusters have four gaps, so 20 free pixels add 5
                    // to each.
                    line.justifyAll = true;
                    line.justifyExtra = free / static_cast<float>(last - line.begin - 1);
                }
                break;
            }
        }
    }
}

// Appends the two triangles of one quad.
void AddQuad(std::vector<TextVertex>& v, std::vector<int>& pages, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0,
             glm::vec2 uv1, const glm::vec4& colour, int page) {
    TextVertex tl{p0, uv0, colour};
    TextVertex bl{{p0.x, p1.y}, {uv0.x, uv1.y}, colour};
    TextVertex br{p1, uv1, colour};
    TextVertex tr{{p1.x, p0.y}, {uv1.x, uv0.y}, colour};
    v.insert(v.end(), {tl, bl, br, tl, br, tr});
    pages.push_back(page);
}

TextLayout Layouter::Finish(FontLibrary& library, float baseSize) {
    TextLayout out;
    out.fontSize = baseSize;
    // Overflow changes line widths and the number of lines, so it must come before alignment and
    // before the height is read.
    ApplyOverflow(out);
    Align();
    out.text = rich_.text;
    float totalHeight = Height();
    float y0 = 0;
    if (style_.box.y > 0) {
        // Box 200 high and text 120 high gives an offset of 40. Text taller than the box gets a
        // negative offset and starts above it.
        if (style_.vertical == VerticalAlign::Middle) y0 = std::round((style_.box.y - totalHeight) * 0.5f);
        if (style_.vertical == VerticalAlign::Bottom) y0 = style_.box.y - totalHeight;
    }

    std::vector<TextVertex> shadow, outline, fill;
    std::vector<int> shadowPages, outlinePages, fillPages;
    std::size_t glyphCount = 0;
    // An upper bound for the reserves: blank glyphs and glyphs of dropped items are counted too.
    for (const ShapedRun& run : runs_) glyphCount += run.glyphs.size();
    fill.reserve(glyphCount * 6);
    fillPages.reserve(glyphCount);
    if (style_.outlineWidth > 0) outline.reserve(glyphCount * 6);
    if (style_.shadow) shadow.reserve(glyphCount * 6);
    const float page = static_cast<float>(library.Atlas().PageSize());
    bool drawOutline = style_.outlineWidth > 0;
    bool drawShadow = style_.shadow && style_.shadowColour.w > 0;
    float minX = 0, maxX = 0;
    bool any = false;

    for (std::size_t l = 0; l < lines_.size(); ++l) {
        const Line& line = lines_[l];
        float baseline = std::round(y0 + line.baseline);
        float top = baseline - line.ascender;
        float height = line.ascender + line.descender;
        float x = line.x;
        TextLine shown;
        shown.start = line.begin < line.end ? items_[line.begin].start
                                            : (line.begin < static_cast<int>(items_.size()) ? items_[line.begin].start
                                                                                            : rich_.text.size());
        shown.end = line.begin < line.end ? items_[line.end - 1].end : shown.start;
        shown.baseline = baseline;
        shown.rect = {line.x, top, line.width, height};
        out.lines.push_back(shown);
        // A line of nothing but spaces or a newline does not widen the bounds. The `any` flag lets
        // the first counted line set both edges, as starting from 0 would stretch the bounds to
        // the left edge of the box.
        if (line.width > 0 || line.begin == line.end) {
            minX = any ? std::min(minX, line.x) : line.x;
            maxX = any ? std::max(maxX, line.x + line.width) : line.x + line.width;
            any = true;
        }
        int contentEnd = line.end;
        while (contentEnd > line.begin &&
               (items_[contentEnd - 1].space || items_[contentEnd - 1].kind == ItemKind::Newline))
            --contentEnd;

        for (int i = line.begin; i < line.end; ++i) {
            const Item& it = items_[i];
            const TextRunStyle& s = StyleOf(it);
            out.characters.push_back({it.start, it.end, static_cast<int>(l), {x, top, it.advance, height}});
            if (it.kind == ItemKind::Sprite) {
                float centre = baseline - s.size * 0.3f;
                TextRect r{x, centre - s.spriteSize.y * 0.5f, s.spriteSize.x, s.spriteSize.y};
                out.sprites.push_back({s.sprite, r, s.colour});
            } else if (it.kind == ItemKind::Glyphs) {
                const ShapedRun& run = runs_[it.run];
                float pen = x;
                for (int g = it.glyphBegin; g < it.glyphEnd; ++g) {
                    const ShapedGlyph& glyph = run.glyphs[g];
                    // Only the drawn position is rounded, while the pen keeps its fraction, so
                    // errors do not add up: advances of 10.4 draw at 0, 10 and 21. The shaper's y
                    // offset points up and is subtracted.
                    glm::vec2 origin{std::round(pen + glyph.xOffset), baseline - std::round(glyph.yOffset)};
                    pen += glyph.advance;
                    auto emit = [&](float radius, std::vector<TextVertex>& v, std::vector<int>& pages, glm::vec4 colour,
                                    glm::vec2 offset) {
                        const GlyphImage& image =
                            library.Glyph({run.face, glyph.glyph, run.pixelSize, radius, run.embolden});
                        // A negative page means there is no image to draw, so no quad is added.
                        if (image.page < 0) return;
                        glm::vec2 p0 = origin + offset + glm::vec2(image.left, -image.top);
                        glm::vec2 p1 = p0 + glm::vec2(image.rect.width, image.rect.height);
                        glm::vec2 uv0 = glm::vec2(image.rect.x, image.rect.y) / page;
                        glm::vec2 uv1 =
                            glm::vec2(image.rect.x + image.rect.width, image.rect.y + image.rect.height) / page;
                        AddQuad(v, pages, p0, p1, uv0, uv1, colour, image.page);
                    };
                    float outlineRadius = drawOutline ? style_.outlineWidth * scale_ : 0.0f;
                    // The shadow uses the outline's radius, so it has the shape of the outlined
                    // glyph. Its opacity is multiplied by the text's: 0.5 behind half transparent
                    // text becomes 0.25.
                    if (drawShadow) {
                        glm::vec4 c = style_.shadowColour;
                        c.w *= s.colour.w;
                        emit(outlineRadius, shadow, shadowPages, c, style_.shadowOffset * scale_);
                    }
                    if (drawOutline) {
                        glm::vec4 c = style_.outlineColour;
                        c.w *= s.colour.w;
                        emit(outlineRadius, outline, outlinePages, c, {0, 0});
                    }
                    emit(0, fill, fillPages, s.colour, {0, 0});
                }
            }
            x += it.advance;
            // No extra after the last visible item, so a justified line ends exactly at the frame
            // and trailing spaces are not stretched.
            if (line.justifyExtra > 0 && i < contentEnd - 1 && (line.justifyAll || it.space)) x += line.justifyExtra;
        }
    }
    if (shadow.empty() && outline.empty()) {
        out.vertices = std::move(fill);
        out.quadPages = std::move(fillPages);
    } else {
        out.vertices.reserve(shadow.size() + outline.size() + fill.size());
        out.quadPages.reserve(shadowPages.size() + outlinePages.size() + fillPages.size());
        // Both loops must join the three layers in the same order, or quads would be drawn with
        // the wrong atlas page.
        for (auto* part : {&shadow, &outline, &fill})
            out.vertices.insert(out.vertices.end(), part->begin(), part->end());
        for (auto* part : {&shadowPages, &outlinePages, &fillPages})
            out.quadPages.insert(out.quadPages.end(), part->begin(), part->end());
    }
    out.bounds = {minX, y0, maxX - minX, totalHeight};
    if (lines_.empty()) out.bounds = {0, y0, 0, 0};
    return out;
}

float FitSize(const FontLibrary& library, std::string_view source, const TextStyle& style) {
    // Sorting the two bounds makes swapped minimum and maximum sizes work.
    int low = PixelSize(std::min(style.minSize, style.maxSize));
    int high = PixelSize(std::max(style.minSize, style.maxSize));
    if (style.box.x <= 0 && style.box.y <= 0) return static_cast<float>(high);
    // Fitting is monotonic in the size, so a binary search finds the largest size that fits.
    int best = low;
    // From 10 to 72 the first probe is 41; if it fits, the next is 57. Since `best` starts at the
    // smallest size, that size is returned even when the text does not fit at it.
    while (low <= high) {
        int mid = (low + high) / 2;
        Layouter probe(library, source, style);
        probe.Run(static_cast<float>(mid), style.wrap, style.box.x);
        if (probe.Fits(style.box.x, style.box.y)) {
            best = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return static_cast<float>(best);
}

}  // namespace

TextLayout LayoutText(FontLibrary& library, std::string_view source, const TextStyle& style) {
    // With no font there are no metrics to measure lines with, so the result is an empty layout.
    if (style.font.Empty()) return {};
    float size = style.bestFit ? FitSize(library, source, style) : style.size;
    Layouter layouter(library, source, style);
    layouter.Run(size, style.wrap, style.box.x);
    return layouter.Finish(library, size);
}

glm::vec2 PreferredTextSize(const FontLibrary& library, std::string_view source, const TextStyle& style) {
    if (style.font.Empty()) return {0, 0};
    Layouter unwrapped(library, source, style);
    // Measured at the style's own size, whether or not best fit is on. The width always comes from
    // this unwrapped pass; only the height may be replaced by the wrapped one.
    unwrapped.Run(style.size, false, 0);
    float height = unwrapped.Height();
    if (style.wrap && style.box.x > 0) {
        Layouter wrapped(library, source, style);
        wrapped.Run(style.size, true, style.box.x);
        height = wrapped.Height();
    }
    return {unwrapped.Width(), height};
}

float BestFitSize(const FontLibrary& library, std::string_view source, const TextStyle& style) {
    if (style.font.Empty()) return style.size;
    return FitSize(library, source, style);
}

}  // namespace plat
