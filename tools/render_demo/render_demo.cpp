// Shows the renderer at work: an atlas of sprites on a nine-slice panel, a line, fills, a mask and a turning lit die.
//
//   render_demo [--offscreen] [--window WxH] [--screenshot FILE] [--frames N]
//
// With --screenshot it draws N frames (default 30), saves the last one as a PNG and quits.
#include "platform/render/atlas.h"
#include "platform/render/graphics_device.h"
#include "platform/render/renderer.h"

#include <SDL2/SDL.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>

using namespace plat::render;

namespace {

// Paints every texture in memory, packs the images into one atlas, then redraws a fixed scene each
// frame until the user quits or the requested screenshot is saved. The command line is parsed
// first, and its result drives both the device's creation and the end of the loop. Each frame
// fills the renderer's draw list from scratch, and two cameras then draw it, one for the flat
// items and one for the die. Motion comes from the frame number and not from a clock, so a given
// frame shows the same scene in each run. Errors travel as exceptions up to the entry point.
constexpr Color32 kInk{0x2B, 0x1D, 0x14, 255};
constexpr Color32 kParchment{0xEA, 0xD9, 0xB0, 255};
constexpr Color32 kGold{0xE3, 0xAD, 0x00, 255};
constexpr Color32 kIvory{0xF4, 0xEC, 0xD8, 255};

// Blends all four components, alpha included. Clamping t keeps the result between a and b, so a
// caller may pass a shading value that strays a little outside 0 to 1.
Color32 Mix(Color32 a, Color32 b, float t) {
    return Color32(glm::mix(glm::vec4(a), glm::vec4(b), std::clamp(t, 0.0f, 1.0f)));
}

// A round gem with a dark outline, a shadow below and a highlight at the upper left.
Image Gem(Color32 base, int size = 96) {
    Image image(size, size);
    // For the default size of 96 the radius is 46 and the outline 5.76, so ink begins 40.24 pixels
    // from the centre. The 2 pixels kept back leave room for the soft rim.
    float r = size * 0.5f - 2.0f, outline = size * 0.06f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            glm::vec2 p(x + 0.5f - size * 0.5f, y + 0.5f - size * 0.5f);
            float d = glm::length(p);
            if (d > r + 1.0f) continue;
            // Coverage of the rim: full up to r, falling to nothing one pixel further out. With r
            // = 46, a distance of 46.5 gives 0.5 and so half alpha.
            float edge = std::clamp(r + 1.0f - d, 0.0f, 1.0f);
            Color32 c = base;
            // Positive towards the upper left, negative towards the lower right, and scaled by d /
            // r so that the middle stays near the base colour. The added 0.001 keeps normalize
            // from dividing by zero at the exact centre, which a pixel hits when the size is odd.
            float light = glm::dot(glm::normalize(p + 0.001f), glm::normalize(glm::vec2(-1, -1))) * (d / r);
            c = light > 0 ? Mix(c, Color32(255, 255, 255, 255), light * 0.45f) : Mix(c, kInk, -light * 0.4f);
            if (d > r - outline) c = kInk;
            // Alpha is written last, since the shading and the outline above replace the whole
            // colour with an opaque one.
            c.w = std::uint8_t(255 * edge);
            image.SetPixel(x, y, c);
        }
    }
    return image;
}

// A parchment panel with an ink frame and rounded corners; 24-pixel borders slice it.
Image Panel(int size = 72) {
    Image image(size, size);
    float radius = 16.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            glm::vec2 p(x + 0.5f, y + 0.5f);
            // The nearest point of the inner rectangle that lies one radius inside the edges.
            // Along a straight side p differs from it in one axis, so the distance is measured to
            // that side; in a corner both axes differ, which rounds it. Inside the rectangle p
            // equals q and d is the full 16.
            glm::vec2 q = glm::clamp(p, glm::vec2(radius), glm::vec2(size - radius));
            float d = radius - glm::length(p - q);  // distance inside the rounded square
            if (d < -0.5f) continue;
            // Bands by depth: on a straight side the pixel centres lie at 0.5, 1.5 and so on, so
            // five pixels are ink, the next three gold and the rest parchment. The last shade
            // repeats every seven rows, darkening from 0 to 6/14 of the way to the second colour.
            // The 8-pixel frame and the 16-pixel corners both fit in the 24-pixel borders.
            Color32 c = d < 5.0f   ? kInk
                        : d < 8.0f ? kGold
                                   : Mix(kParchment, Color32(0xD6, 0xC0, 0x90, 255), (y % 7) / 14.0f);
            c.w = std::uint8_t(255 * std::clamp(d + 0.5f, 0.0f, 1.0f));
            image.SetPixel(x, y, c);
        }
    }
    return image;
}

// A die face with its pips.
Image DieFace(int pips, int size = 96) {
    // Pips must be 1 to 6, as it picks the layout at pips - 1. Layout positions are steps of 0.27
    // of the size from the centre: 25.92 pixels at size 96, with a pip radius of 8.64, so a pip
    // reaches 34.56 pixels out and stays clear of the frame that starts beyond 44.
    Image image(size, size, kIvory);
    static const std::vector<std::vector<glm::vec2>> layouts = {
        {{0, 0}},
        {{-1, -1}, {1, 1}},
        {{-1, -1}, {0, 0}, {1, 1}},
        {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}},
        {{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}},
        {{-1, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}},
    };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            glm::vec2 p(x + 0.5f - size * 0.5f, y + 0.5f - size * 0.5f);
            if (std::max(std::abs(p.x), std::abs(p.y)) > size * 0.5f - 4)
                image.SetPixel(x, y, Mix(kIvory, kInk, 0.35f));
            for (glm::vec2 pip : layouts[std::size_t(pips - 1)]) {
                float d = glm::length(p - pip * (size * 0.27f));
                if (d < size * 0.09f) image.SetPixel(x, y, pips == 1 ? Color32(0xB1, 0x41, 0x1B, 255) : kInk);
            }
        }
    }
    return image;
}

struct Options {
    bool offscreen = false;
    glm::ivec2 window{540, 960};
    std::string screenshot;
    // Counts only together with a screenshot path; without one the loop runs until the window is
    // closed or Escape is pressed.
    int frames = 30;
};

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the option's value by advancing the loop's own index, so the value is not read
        // again as an option. A missing value throws, which ends the program with status 1.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(a + " needs a value");
            return argv[++i];
        };
        if (a == "--offscreen") {
            o.offscreen = true;
        } else if (a == "--window") {
            std::string v = next();
            if (std::sscanf(v.c_str(), "%dx%d", &o.window.x, &o.window.y) != 2)
                throw std::invalid_argument("--window WxH");
        } else if (a == "--screenshot") {
            o.screenshot = next();
        } else if (a == "--frames") {
            // atoi gives 0 for text that is not a number, and the lower bound turns that, like a
            // negative count, into one frame.
            o.frames = std::max(1, std::atoi(next().c_str()));
        } else if (a == "--help") {
            std::puts("render_demo [--offscreen] [--window WxH] [--screenshot FILE] [--frames N]");
            std::exit(0);
        } else {
            throw std::invalid_argument("unknown option " + a);
        }
    }
    return o;
}

int Run(const Options& options) {
    // Declared before the renderer, the atlas and the materials, so it is destroyed after them,
    // once they have let go of what they hold on the device.
    auto device = GraphicsDevice::Create({.title = "Renderer demo",
                                          .logicalSize = options.window,
                                          .offscreen = options.offscreen,
                                          .pixelSize = options.window,
                                          .vsync = true});
    std::printf("%s\n", device->Description().c_str());
    Renderer renderer;

    const Color32 elements[5] = {{0xB1, 0x41, 0x1B, 255},
                                 {0x57, 0x8E, 0xCC, 255},
                                 {0x88, 0xBF, 0x5C, 255},
                                 {0xF3, 0xF6, 0xAD, 255},
                                 {0x87, 0x3A, 0xBD, 255}};
    std::vector<AtlasEntry> entries;
    for (int i = 0; i < 5; ++i)
        entries.push_back({"gem" + std::to_string(i), Gem(elements[i]), {0.5f, 0.5f}, {}, 160.0f});
    entries.push_back({"panel", Panel(), {0.5f, 0.5f}, {24, 24, 24, 24}, 100.0f});
    for (int i = 1; i <= 6; ++i) entries.push_back({"face" + std::to_string(i), DieFace(i), {0.5f, 0.5f}, {}, 100.0f});
    entries.push_back({"white", Image(8, 8, {255, 255, 255, 255}), {0.5f, 0.5f}, {}, 100.0f});
    auto atlas = TextureAtlas::Build(std::move(entries), 1024, 2);
    atlas->Upload();

    // The die: a cube whose faces show the atlas's face sprites; opposite faces add to seven.
    Mesh die = Mesh::Cube(1.0f);
    const int faceOf[6] = {3, 4, 2, 5, 6, 1};  // +x, -x, +y, -y, +z, -z
    // Squeezes each face's texture coordinates from the 0 to 1 range into its sprite's rectangle:
    // 0 lands on uv.x and 1 on uv.x + uv.width. This relies on the cube storing four vertices per
    // face, in the face order listed above; a change there would put the pips on the wrong sides.
    for (int f = 0; f < 6; ++f) {
        const Rect& uv = atlas->Get("face" + std::to_string(faceOf[f])).uv;
        for (int k = 0; k < 4; ++k) {
            glm::vec2& t = die.vertices[static_cast<std::size_t>(f) * 4 + static_cast<std::size_t>(k)].uv;
            t = {uv.x + t.x * uv.width, uv.y + t.y * uv.height};
        }
    }
    auto dieMaterial = Material::Make(ShaderKind::Lit, "die");
    auto lineMaterial = Material::Make(ShaderKind::Line, "line");
    lineMaterial->SetBlend(BlendMode::Alpha);

    // Each camera's culling mask holds the bit of one of these layers, so an item's layer decides
    // which camera draws it. An item left on another layer appears in neither.
    const int kUiLayer = 5, kDiceLayer = 8;
    Camera ui;
    ui.SetOrthographicSize(4.8f);
    ui.SetBackground({0x17 / 255.0f, 0x13 / 255.0f, 0x21 / 255.0f, 1.0f});
    ui.SetCullingMask(1u << kUiLayer);
    Camera dice;
    dice.SetOrthographic(false);
    dice.SetFieldOfView(35.0f);
    dice.SetPose({0, 0, -8}, glm::quat(1, 0, 0, 0));
    // Clearing depth alone keeps the colours the ui camera has already drawn, so the die appears
    // over them; this camera therefore has to come second.
    dice.SetClear(ClearFlags::DepthOnly);
    dice.SetDepth(1);
    dice.SetCullingMask(1u << kDiceLayer);
    // In the default 540x960 window this is 324 by about 326 pixels, nearly square.
    dice.SetViewport({0.2f, 0.02f, 0.6f, 0.34f});

    bool running = true;
    for (int frame = 0; running; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            // Quitting does not leave the loop at once: the current frame is still built, drawn
            // and presented.
            if (event.type == SDL_QUIT) running = false;
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) running = false;
        }
        float t = float(frame) / 60.0f;
        renderer.BeginFrame(device->DrawableSize());
        DrawList& items = renderer.Items();

        NineSliceItem panel;
        panel.SetSprite(atlas->Get("panel"));
        panel.transform = glm::translate(glm::mat4(1.0f), glm::vec3(0, 2.3f, 0));
        panel.size = {4.8f, 3.6f};
        panel.layer = kUiLayer;
        items.AddNineSlice(panel);

        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 5; ++col) {
                SpriteItem gem;
                gem.SetSprite(atlas->Get("gem" + std::to_string((row + col) % 5)));
                // Each gem's phase is one radian on from the previous one, so the bobbing runs
                // through the grid as a wave.
                float bob = 0.06f * std::sin(t * 3.0f + float(row * 5 + col));
                gem.transform =
                    glm::translate(glm::mat4(1.0f), glm::vec3(-1.6f + col * 0.8f, 3.1f - row * 0.8f + bob, 0));
                gem.layer = kUiLayer;
                gem.orderInLayer = 1;
                items.AddSprite(gem);
            }
        }

        // A masked strip that scrolls sideways under a rectangle.
        MaskItem window;
        window.transform = glm::translate(glm::mat4(1.0f), glm::vec3(0, -0.25f, 0));
        window.size = {4.0f, 0.7f};
        // The mask is added before its gems because they carry the index it returns.
        int mask = items.AddMask(window);
        for (int i = 0; i < 9; ++i) {
            SpriteItem gem;
            gem.SetSprite(atlas->Get("gem" + std::to_string(i % 5)));
            // Nine gems 0.7 apart fill exactly the 6.3 at which the position wraps, so the strip
            // has no gap. The jump from 3.15 back to -3.15 happens outside the mask, which reaches
            // 2.0 to either side. Changing the count or the spacing means changing 6.3 and its
            // half with it.
            float x = std::fmod(i * 0.7f + t * 0.8f, 6.3f) - 3.15f;
            gem.transform = glm::translate(glm::mat4(1.0f), glm::vec3(x, -0.25f, 0));
            gem.layer = kUiLayer;
            gem.mask = mask;
            items.AddSprite(gem);
        }

        std::vector<glm::vec3> points;
        // 41 points, 0.12 apart, from -2.4 to 2.4.
        for (int i = 0; i <= 40; ++i) {
            float x = -2.4f + i * 0.12f;
            points.push_back({x, -1.3f + 0.25f * std::sin(x * 2.5f + t * 2.0f), 0});
        }
        LineItem line;
        line.points = points;
        line.startWidth = 0.05f;
        line.endWidth = 0.16f;
        line.startColor = {0xE3 / 255.0f, 0xAD / 255.0f, 0.0f, 1.0f};
        line.endColor = {0xB1 / 255.0f, 0x41 / 255.0f, 0x1B / 255.0f, 1.0f};
        line.material = lineMaterial.get();
        line.layer = kUiLayer;
        items.AddLine(line);

        FilledItem bar;
        bar.SetSprite(atlas->Get("white"));
        bar.size = {4.0f, 0.18f};
        bar.transform = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.55f, 0));
        bar.color = {0x88 / 255.0f, 0xBF / 255.0f, 0x5C / 255.0f, 1.0f};
        // Swings between 0 and 1, starting half full.
        bar.amount = 0.5f + 0.5f * std::sin(t);
        bar.layer = kUiLayer;
        items.AddFilled(bar);

        FilledItem clock;
        clock.SetSprite(atlas->Get("gem1"));
        clock.method = FillMethod::Radial360;
        clock.origin = 2;
        // Grows from 0.2 to 1 and starts over every 200 frames, when t * 0.3 passes a whole
        // number; it never empties.
        clock.amount = std::fmod(t * 0.3f, 1.0f) * 0.8f + 0.2f;
        clock.transform = glm::translate(glm::mat4(1.0f), glm::vec3(2.1f, -4.2f, 0));
        clock.layer = kUiLayer;
        items.AddFilled(clock);

        MeshItem cube;
        // Mesh and material are handed over as plain pointers, so both must live past
        // RenderCameras; they are made once, outside the loop.
        cube.mesh = &die;
        // The die's rewritten coordinates refer to the atlas's first texture, so the face sprites
        // must lie on that one.
        cube.texture = atlas->Textures()[0].get();
        cube.material = dieMaterial.get();
        cube.transform = glm::rotate(glm::mat4(1.0f), t * 1.1f + 0.6f, glm::normalize(glm::vec3(1.0f, 1.3f, 0.4f)));
        cube.transform = glm::scale(cube.transform, glm::vec3(1.6f));
        cube.layer = kDiceLayer;
        items.AddMesh(cube);

        renderer.RenderCameras({&ui, &dice});
        // Frames count from 0, so with the default of 30 the one saved is frame 29, at t of about
        // 0.48.
        bool last = !options.screenshot.empty() && frame + 1 >= options.frames;
        if (last) {
            // Read back before Present, since a back buffer's contents are not guaranteed after
            // the swap.
            device->Screenshot().SavePng(options.screenshot);
            const FrameStats& s = renderer.Stats();
            std::printf("saved %s: %d draw calls, %d batches, %d vertices\n", options.screenshot.c_str(), s.drawCalls,
                        s.batches, s.vertices);
            running = false;
        }
        device->Present();
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(Parse(argc, argv));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "render_demo: %s\n", e.what());
        return 1;
    }
}
