// Lays out sample paragraphs and writes them, composited from the glyph quads, into a PNG to look at.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>

#include "platform/text/font_library.h"
#include "platform/text/text_layout.h"
#include "platform/text/unicode.h"
#include "tools/text_sheet/png_file.h"

namespace {

// A plain RGBA image in memory, four bytes a pixel, rows from the top with no padding, which is
// the layout WritePng reads. Everything drawn goes through Blend, so later calls paint over
// earlier ones.
struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Canvas(int w, int h, glm::vec4 background) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4) {
        for (int i = 0; i < w * h; ++i)
            for (int c = 0; c < 4; ++c) rgba[i * 4 + c] = static_cast<std::uint8_t>(background[c] * 255.0f);
    }

    // Pixels outside the canvas are dropped here, so callers need not clip. The alpha byte is left
    // as the background set it. For example, a red byte of 234 under red 0.29 at alpha 0.35
    // becomes 234 * 0.65 + 73.95 * 0.35 = 177.98, stored as 178.
    void Blend(int x, int y, glm::vec4 colour, float coverage) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        float a = colour.w * coverage;
        std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        for (int c = 0; c < 3; ++c)
            p[c] = static_cast<std::uint8_t>(std::lround(p[c] * (1 - a) + colour[c] * 255.0f * a));
    }

    void Rect(const plat::TextRect& r, glm::vec2 at, glm::vec4 colour, bool filled) {
        // The edges are rounded outwards, so a fractional rectangle covers every pixel it touches.
        // The ranges are half open: at x 60 with width 960, x0 is 60 and x1 is 1020, so the border
        // columns are 60 and 1019.
        int x0 = static_cast<int>(std::floor(at.x + r.x)), y0 = static_cast<int>(std::floor(at.y + r.y));
        int x1 = static_cast<int>(std::ceil(at.x + r.x + r.width)),
            y1 = static_cast<int>(std::ceil(at.y + r.y + r.height));
        // Each pixel is visited once, so the corners of a translucent outline are not blended
        // twice.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (filled || y == y0 || y == y1 - 1 || x == x0 || x == x1 - 1) Blend(x, y, colour, 1.0f);
    }

    // Draws the layout's quads in order; glyph quads are whole pixels at scale 1, so sampling is one to one.
    void Draw(const plat::TextLayout& layout, const plat::GlyphAtlas& atlas, glm::vec2 at) {
        for (std::size_t q = 0; q < layout.quadPages.size(); ++q) {
            // A quad takes six vertices in a row, and numbers 0 and 2 are read as its top left and
            // bottom right corners. Quad 3 therefore starts at vertex 18.
            const plat::TextVertex& tl = layout.vertices[q * 6];
            const plat::TextVertex& br = layout.vertices[q * 6 + 2];
            const plat::AtlasPage& page = atlas.Pages()[layout.quadPages[q]];
            int w = static_cast<int>(std::lround(br.position.x - tl.position.x));
            int h = static_cast<int>(std::lround(br.position.y - tl.position.y));
            // Texture coordinates are fractions of the page, so they are scaled back to whole
            // pixels: 0.25 on a page 512 wide is column 128.
            int u = static_cast<int>(std::lround(tl.uv.x * page.width));
            int v = static_cast<int>(std::lround(tl.uv.y * page.height));
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    // The atlas holds one coverage byte a pixel, and the colour comes from the
                    // quad's top left vertex for the whole quad.
                    float coverage = page.pixels[static_cast<std::size_t>(v + y) * page.width + u + x] / 255.0f;
                    if (coverage > 0)
                        Blend(static_cast<int>(at.x + tl.position.x) + x, static_cast<int>(at.y + tl.position.y) + y,
                              tl.colour, coverage);
                }
            }
        }
        // Sprites have no picture here; a solid block shows the space the layout kept for them.
        // They are painted after all the quads.
        for (const plat::InlineSprite& sprite : layout.sprites) Rect(sprite.rect, at, {0.89f, 0.68f, 0.0f, 1.0f}, true);
    }
};

// Splits 0xRRGGBB into fractions with alpha 1: 0x2B1D14 gives 43/255, 29/255 and 20/255.
glm::vec4 Hex(std::uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f};
}

struct Sample {
    std::string text;
    plat::TextStyle style;
};

}  // namespace

// The handler belongs to the whole function body, so an exception from layout or drawing ends in a
// message and exit code 1.
int main(int argc, char** argv) try {
    CLI::App app{"Lays out sample text and writes it to a PNG."};
    std::string out = "text_sheet.png";
    std::vector<std::string> fonts;
    std::vector<std::string> bold;
    app.add_option("--out", out, "PNG file to write");
    app.add_option("--font", fonts, "font files of the fallback chain, first is primary")->required();
    int rounds = 500;
    app.add_option("--rounds", rounds, "layouts of each paragraph to time");
    app.add_option("--bold", bold, "bold font files, in the same order (\"\" for synthetic bold)");
    // The macro returns from main itself when parsing fails or help is asked for, so nothing below
    // runs in that case.
    CLI11_PARSE(app, argc, argv);

    plat::FontLibrary library;
    plat::FontFamily family;
    try {
        family = library.MakeFamily("sheet", fonts, bold);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }

    const glm::vec4 ink = Hex(0x2B1D14);
    const int width = 1080;
    const float boxWidth = 960;
    // Common style for the samples. A box height of 0 means no fixed height: the code below then
    // takes the measured height of the layout instead.
    auto base = [&](float size) {
        plat::TextStyle s;
        s.font = family;
        s.size = size;
        s.colour = ink;
        s.box = {boxWidth, 0};
        return s;
    };

    // The timing further down picks samples 0 and 1 by index as its English and Chinese text, so
    // those two must stay first.
    std::vector<Sample> samples;
    samples.push_back(
        {"The lantern swung above the table as Maren rolled the bone dice. Three fires, one water: "
         "enough to scorch the goblin's hat, not quite enough to end the quarrel. \"Again,\" she said.",
         base(40)});
    {
        plat::TextStyle s = base(40);
        s.language = "zh-Hans";
        samples.push_back(
            {"灯笼在桌子上方摇晃，玛伦掷出了骨骰。三团火、一滴水——足以烧焦哥布林的帽子，却还不够结束这场争吵。"
             "“再来一次。”她说。（第二章：雾中的渡口）",
             s});
    }
    {
        plat::TextStyle s = base(38);
        s.horizontal = plat::HorizontalAlign::Centre;
        s.language = "zh-Hans";
        samples.push_back({"Mixed: 勇者 Maren 获得了 120 金币！ Привет, путник. 안녕하세요 여행자님.", s});
    }
    {
        plat::TextStyle s = base(40);
        // Well-formed tags stand next to broken ones: a colour that is not hexadecimal, a size
        // that is not a number, an unknown tag, a lone < and a bold tag left open.
        samples.push_back(
            {"<color=#B1411B>Fire</color> deals <b>double</b> damage to <color=#578ECC>water</color>, "
             "<size=60%>but only a little</size> to <size=56>earth</size>. Gold: 250 "
             "<sprite name=coin> and <color=#873ABDAA>chaos</color>. Broken: <color=#ZZZ>oops</color> "
             "<size=big>big</size> <unknown>tag</unknown> a < b <b>bold to the end",
             s});
    }
    {
        plat::TextStyle s = base(84);
        s.colour = Hex(0xE3AD00);
        s.bold = true;
        s.horizontal = plat::HorizontalAlign::Centre;
        s.outlineWidth = 4;
        s.outlineColour = Hex(0x2B1D14);
        s.shadow = true;
        s.shadowOffset = {4, 6};
        s.shadowColour = {0, 0, 0, 0.45f};
        samples.push_back({"Victory! 胜利！", s});
    }
    {
        plat::TextStyle s = base(40);
        // These two samples set a height, so their frames show the box itself and not the measured
        // text.
        s.box = {480, 120};
        s.overflow = plat::TextOverflow::Ellipsis;
        samples.push_back({"An ellipsis ends this paragraph once it runs out of room inside the small box.", s});
        plat::TextStyle f = base(40);
        f.box = {480, 110};
        f.bestFit = true;
        f.minSize = 12;
        f.maxSize = 60;
        f.vertical = plat::VerticalAlign::Middle;
        f.horizontal = plat::HorizontalAlign::Centre;
        samples.push_back({"Best fit shrinks this text until all of it fits the same small box.", f});
        plat::TextStyle j = base(36);
        j.horizontal = plat::HorizontalAlign::Justified;
        samples.push_back(
            {"Justified text spreads its words so that each full line meets both edges of the box, "
             "while the last line of the paragraph stays as it is.",
             j});
    }

    std::vector<plat::TextLayout> layouts;
    std::vector<glm::vec2> positions;
    // Samples are stacked with 40 pixels above, between and below them. A first sample 100 high
    // sits at 40 and puts the next at 180. After the loop y is the height of the whole sheet.
    // Across, 60 + 960 + 60 fills the width of 1080.
    float y = 40;
    for (const Sample& sample : samples) {
        auto start = std::chrono::steady_clock::now();
        layouts.push_back(plat::LayoutText(library, sample.text, sample.style));
        auto micros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        float h = sample.style.box.y > 0 ? sample.style.box.y : layouts.back().bounds.height;
        std::printf("%6.0f us  %zu quads  %zu lines  size %.0f%s\n", micros, layouts.back().quadPages.size(),
                    layouts.back().lines.size(), layouts.back().fontSize,
                    layouts.back().truncated ? "  truncated" : "");
        positions.push_back({60, y});
        y += h + 40;
    }

    // Layout cost once glyphs are cached: a paragraph of about 200 characters, laid out many times.
    const std::string english = plat::TruncateGraphemes(samples[0].text + " " + samples[0].text, 200);
    const std::string chinese = plat::TruncateGraphemes(samples[1].text + samples[1].text + samples[1].text, 200);
    for (const auto& [name, text, language] :
         {std::tuple<const char*, std::string, const char*>{"English", english, ""}, {"Chinese", chinese, "zh-Hans"}}) {
        plat::TextStyle style = base(40);
        style.language = language;
        // This untimed call brings the glyphs into the cache, so that the loop below measures
        // layout alone.
        plat::LayoutText(library, text, style);
        auto start = std::chrono::steady_clock::now();
        std::size_t quads = 0;
        for (int i = 0; i < rounds; ++i) quads += plat::LayoutText(library, text, style).quadPages.size();
        double micros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        std::printf("%s paragraph, %zu code points: %.1f us a layout (%zu quads)\n", name, plat::CodePointCount(text),
                    micros / rounds, quads / rounds);
    }

    // The canvas can be made only now, because its height comes from the layouts above.
    Canvas canvas(width, static_cast<int>(y), Hex(0xEAD9B0));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        glm::vec2 box = samples[i].style.box;
        plat::TextRect frame{0, 0, box.x, box.y > 0 ? box.y : layouts[i].bounds.height};
        // The frame goes first, so the text is blended over its outline. The three vectors
        // samples, layouts and positions share one index.
        canvas.Rect(frame, positions[i], {0.29f, 0.18f, 0.12f, 0.35f}, false);
        canvas.Draw(layouts[i], library.Atlas(), positions[i]);
    }
    if (!tools::WritePng(out, canvas.width, canvas.height, canvas.rgba)) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("wrote %s (%d x %d), %zu atlas pages, %zu glyphs cached\n", out.c_str(), canvas.width, canvas.height,
                library.Atlas().Pages().size(), library.CachedGlyphCount());
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "text_sheet: %s\n", e.what());
    return 1;
}
