// Draws the UI test scene off screen and saves a frame, to look at the layout at any window shape.
//
//   ui_sheet --data DIR [--window WxH] [--frames N] [--scroll Y] --out FILE
//
// DIR is the baked data folder (art/ui/*.png); without it plain rectangles stand in for the sprites.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/input/input.h"
#include "platform/render/atlas.h"
#include "platform/render/graphics_device.h"
#include "platform/render/renderer.h"
#include "platform/scene/engine.h"
#include "platform/text/font_library.h"
#include "platform/ui/canvas.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_test_scene.h"

namespace {

// Values used when an option is absent. Only data has an empty default, which makes LoadArt return
// null.
struct Options {
    std::string data;
    glm::ivec2 window{1080, 1920};
    int frames = 10;
    float scroll = 1.0f;
    std::string out = "ui_sheet.png";
};

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Captures i by reference, so taking a value also steps the loop past it. For "--frames
        // 5", i moves from the flag to "5", and the loop's own ++i then lands on the next option.
        // A flag in last place throws instead of reading beyond argv.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(a + " needs a value");
            return argv[++i];
        };
        if (a == "--data")
            o.data = next();
        else if (a == "--window") {
            std::string v = next();
            // sscanf returns how many numbers it stored, so "800x600" gives 2 and passes, while
            // "800" gives 1 and throws.
            if (std::sscanf(v.c_str(), "%dx%d", &o.window.x, &o.window.y) != 2)
                throw std::invalid_argument("--window WxH");
        } else if (a == "--frames")
            o.frames = std::max(1, std::atoi(next().c_str()));
        else if (a == "--scroll")
            o.scroll = std::strtof(next().c_str(), nullptr);
        else if (a == "--out")
            o.out = next();
        else if (a == "--help") {
            std::puts("ui_sheet --data DIR [--window WxH] [--frames N] [--scroll Y] --out FILE");
            std::exit(0);
        } else
            throw std::invalid_argument("unknown option " + a);
    }
    return o;
}

// Packs whichever sprites exist into one atlas, or returns null when there are none. Run calls it
// after creating the graphics device, because Upload comes at the end.
std::shared_ptr<plat::render::TextureAtlas> LoadArt(const std::string& data) {
    struct Source {
        const char* name;
        const char* file;
        glm::vec4 border;  // left, bottom, right, top
    };
    const Source sources[] = {
        {"panel", "panel_parchment.png", {64, 64, 64, 64}},
        {"button", "button_primary.png", {48, 48, 48, 48}},
        {"button_pressed", "button_primary_pressed.png", {48, 48, 48, 48}},
        {"row", "card_list_item.png", {56, 48, 56, 48}},
        {"toggle_on", "toggle_on.png", {0, 0, 0, 0}},
        {"toggle_off", "toggle_off.png", {0, 0, 0, 0}},
    };
    std::vector<plat::render::AtlasEntry> entries;
    for (const Source& source : sources) {
        std::filesystem::path path = std::filesystem::path(data) / "art" / "ui" / source.file;
        // Missing files are skipped one by one, so a partial folder still gives an atlas. The
        // empty check matters because an empty base would turn the path into "art/ui/..." relative
        // to the working directory.
        if (data.empty() || !std::filesystem::exists(path)) continue;
        entries.push_back(
            {source.name, plat::render::Image::LoadPng(path.string()), {0.5f, 0.5f}, source.border, 100.0f});
    }
    if (entries.empty()) return nullptr;
    auto atlas = plat::render::TextureAtlas::Build(std::move(entries), 2048, 2);
    atlas->Upload();
    return atlas;
}

int Run(const Options& options) {
    using namespace plat;
    // Logical and pixel size are the same, so one layout unit is one pixel in the saved image.
    auto device = render::GraphicsDevice::Create(
        {.title = "UI sheet", .logicalSize = options.window, .offscreen = true, .pixelSize = options.window});
    render::Renderer renderer;
    FontLibrary fonts(1024);
    std::vector<std::string> regular{"/usr/share/fonts/truetype/vollkorn/Vollkorn-Regular.ttf",
                                     "/usr/share/fonts/truetype/lxgw-wenkai/LXGWWenKai-Regular.ttf",
                                     "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"};
    std::vector<std::string> bold{"/usr/share/fonts/truetype/vollkorn/Vollkorn-Bold.ttf"};
    fonts.AddFamily(fonts.MakeFamily("body", regular, bold));

    double now = 0.0;
    // The clock reads now by reference, so the engine sees simulated time: 10 frames advance it by
    // about 0.167 s however long they take to draw. Keep now declared before the engine so that it
    // outlives it.
    Engine engine(EngineOptions{[&] { return now; }});
    Input input;
    Ref<UiSystem> ui = New<UiSystem>(engine, input);
    ui->SetFonts(&fonts);
    ui->SetScreenSize(glm::vec2(device->DrawableSize()));
    // The scene must be registered before it can be loaded by name, and "body" has to match the
    // family added to fonts above.
    RegisterUiTestScene(engine.Scenes(), {LoadArt(options.data), "body"});
    engine.Scenes().LoadScene("UiTestScene");

    ui->SetRenderer(&renderer);
    // As the host does: clear, then the frame, whose Draw steps add the UI's items and draw its camera.
    render::Camera clear;
    clear.SetBackground({0.05f, 0.04f, 0.06f, 1.0f});
    // With no layers in the mask this camera draws no items and only fills the background.
    clear.SetCullingMask(0);
    for (int frame = 0; frame < options.frames; ++frame) {
        now += 1.0 / 60.0;
        renderer.BeginFrame(device->DrawableSize());
        // Has to come before engine.Frame(), or the background would cover the UI.
        renderer.Render(clear);
        input.BeginFrame();
        engine.Frame();
        // Runs after the second frame is drawn, so the new position can first show in the third:
        // --scroll needs --frames 3 or more. A scene without a ScrollRect is left as it is.
        if (frame == 1)
            if (Ref<ScrollRect> scroll = engine.Scenes().FindFirst<ScrollRect>())
                scroll->SetVerticalNormalizedPosition(options.scroll);
    }
    device->Screenshot().SavePng(options.out);
    const render::FrameStats& stats = renderer.Stats();
    std::printf("%s: %dx%d, %d items, %d batches, %d draw calls\n", options.out.c_str(), options.window.x,
                options.window.y, stats.items, stats.batches, stats.drawCalls);
    std::fputs(ui->TreeText().c_str(), stdout);
    // Drops this reference while the engine, input, fonts and renderer it was given still exist.
    ui.Reset();
    return 0;
}

}  // namespace

// Errors thrown while parsing or running end here as one line on stderr and exit code 1.
int main(int argc, char** argv) {
    try {
        return Run(Parse(argc, argv));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ui_sheet: %s\n", error.what());
        return 1;
    }
}
