// Frame cost of the renderer: 2,000 moving sprites from one atlas, drawn off screen.
//
// BuildAndSubmit times the processor's share of a frame: building the draw list, sorting, batching and issuing the
// GL calls; waiting for the rasteriser is outside it. With a software GL driver the draw call itself also runs the
// vertex stage and triangle setup on this thread, which a GPU would do; FillAndBatch times our code alone, and
// SubmitWithoutDrawing adds the vertex upload and the clear, leaving out only the draw call.
#include <benchmark/benchmark.h>

#include "platform/render/atlas.h"
#include "platform/render/graphics_device.h"
#include "platform/render/renderer.h"

#include <GLES3/gl3.h>

#include <glm/gtc/matrix_transform.hpp>

#include <random>

namespace {

using namespace plat::render;

struct Scene {
    std::unique_ptr<GraphicsDevice> device;
    std::unique_ptr<Renderer> renderer;
    std::shared_ptr<TextureAtlas> atlas;
    std::vector<const Sprite*> sprites;
    Camera camera;
    struct Mover {
        glm::vec2 position, velocity;
        float angle, spin;
        const Sprite* sprite;
    };
    std::vector<Mover> movers;

    Scene() {
        device = GraphicsDevice::Create({.offscreen = true, .pixelSize = {540, 960}, .vsync = false});
        renderer = std::make_unique<Renderer>();
        std::vector<AtlasEntry> entries;
        for (int i = 0; i < 24; ++i) {
            Image image(32 + i * 2, 32 + (i % 5) * 4,
                        Color32(std::uint8_t(40 + i * 9), std::uint8_t(200 - i * 7), 90, 255));
            entries.push_back({"icon" + std::to_string(i), image, {0.5f, 0.5f}, {}, 100.0f});
        }
        atlas = TextureAtlas::Build(entries, 1024, 2);
        atlas->Upload();
        for (const auto& [name, sprite] : atlas->Sprites()) sprites.push_back(&sprite);
        camera.SetOrthographicSize(4.8f);
        std::mt19937 random(1);
        std::uniform_real_distribution<float> x(-2.7f, 2.7f), y(-4.8f, 4.8f), v(-1.0f, 1.0f);
        for (int i = 0; i < 2000; ++i)
            movers.push_back({{x(random), y(random)},
                              {v(random), v(random)},
                              0.0f,
                              v(random) * 3.0f,
                              sprites[std::size_t(i) % sprites.size()]});
    }

    // Moves every sprite one step and fills the draw list.
    void Fill(float dt) {
        renderer->BeginFrame(device->DrawableSize());
        SpriteItem item;
        for (Mover& m : movers) {
            m.position += m.velocity * dt;
            if (std::abs(m.position.x) > 2.7f) m.velocity.x = -m.velocity.x;
            if (std::abs(m.position.y) > 4.8f) m.velocity.y = -m.velocity.y;
            m.angle += m.spin * dt;
            item.SetSprite(*m.sprite);
            item.transform =
                glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(m.position, 0.0f)), m.angle, glm::vec3(0, 0, 1));
            renderer->Items().AddSprite(item);
        }
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void ReportStats(benchmark::State& state, const Renderer& renderer) {
    state.counters["draw_calls"] = renderer.Stats().drawCalls;
    state.counters["batches"] = renderer.Stats().batches;
    state.counters["vertices"] = renderer.Stats().vertices;
}

// Build, sort, batch and submit; the rasteriser's work is waited for outside the timing.
void BM_Sprites2000_BuildAndSubmit(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        scene.Fill(1.0f / 60.0f);
        scene.renderer->Render(scene.camera);
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    ReportStats(state, *scene.renderer);
}
BENCHMARK(BM_Sprites2000_BuildAndSubmit)->Unit(benchmark::kMillisecond);

// Filling the draw list, then sorting and batching it: all of the renderer's own work, no GL call.
void BM_Sprites2000_FillAndBatch(benchmark::State& state) {
    Scene& scene = TheScene();
    int batches = 0;
    for (auto _ : state) {
        scene.Fill(1.0f / 60.0f);
        batches = scene.renderer->BuildBatches(scene.camera);
    }
    state.counters["batches"] = batches;
}
BENCHMARK(BM_Sprites2000_FillAndBatch)->Unit(benchmark::kMillisecond);

// Everything but the draw call: the camera sees no layer, so only the vertex upload and the clear reach GL.
void BM_Sprites2000_SubmitWithoutDrawing(benchmark::State& state) {
    Scene& scene = TheScene();
    Camera blind = scene.camera;
    blind.SetCullingMask(0);
    for (auto _ : state) {
        scene.Fill(1.0f / 60.0f);
        scene.renderer->BuildBatches(scene.camera);
        scene.renderer->Render(blind);
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Sprites2000_SubmitWithoutDrawing)->Unit(benchmark::kMillisecond);

// Only filling the draw list: moving the sprites and making their vertices.
void BM_Sprites2000_FillOnly(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        scene.Fill(1.0f / 60.0f);
        benchmark::DoNotOptimize(scene.renderer->Items().Vertices().data());
    }
}
BENCHMARK(BM_Sprites2000_FillOnly)->Unit(benchmark::kMillisecond);

// The whole frame with the software rasteriser, for comparison (wall time).
void BM_Sprites2000_WholeFrameRasterised(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        scene.Fill(1.0f / 60.0f);
        scene.renderer->Render(scene.camera);
        glFinish();
    }
    ReportStats(state, *scene.renderer);
}
BENCHMARK(BM_Sprites2000_WholeFrameRasterised)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
