// The device: PNG files, screenshots, and one clear error where there is no display.
#include "render_fixture.h"

#include <cstdlib>
#include <filesystem>

namespace plat::render::testing {
namespace {

TEST(Image, PngRoundTripAndErrorsNameTheFile) {
    Image image(7, 5, {10, 20, 30, 255});
    image.SetPixel(6, 0, {200, 100, 50, 128});
    // The process id keeps test processes running at the same time from writing over each other's
    // file.
    auto path = std::filesystem::temp_directory_path() / fmt::format("render_png_{}.png", ::getpid());
    image.SavePng(path.string());
    Image back = Image::LoadPng(path.string());
    // Removed before the ASSERT lines, since a failing one returns from the test at once and would
    // leave the file behind.
    std::filesystem::remove(path);
    ASSERT_EQ(back.Width(), 7);
    ASSERT_EQ(back.Height(), 5);
    EXPECT_EQ(back.Pixel(6, 0), Color32(200, 100, 50, 128));
    EXPECT_EQ(back.Pixel(0, 4), Color32(10, 20, 30, 255));
    try {
        Image::LoadPng("/nonexistent/picture.png");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/picture.png"), std::string::npos);
    }
}

TEST_F(RenderTest, ScreenshotIsTopRowFirstAtTheDrawableSize) {
    EXPECT_EQ(device->DrawableSize(), glm::ivec2(kSize, kSize));
    // The square covers y 30 to 50, up to the view's top edge, so row 5 is red. Rows stored bottom
    // first would put the red at row 95.
    SpriteItem s = Square({0, 40}, 20, {1, 0, 0, 1});
    renderer->Items().AddSprite(s);
    Image image = Draw();
    EXPECT_EQ(image.Width(), kSize);
    EXPECT_EQ(image.Pixel(50, 5), kRed);
    EXPECT_EQ(image.Pixel(50, 95), kBlack);
}

TEST(GraphicsDeviceDeathTest, NoDisplayIsOneClearError) {
    // This style runs the test binary afresh for the child, so it inherits no threads or display
    // connection from earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::unsetenv("DISPLAY");
            ::unsetenv("WAYLAND_DISPLAY");
            ::unsetenv("SDL_VIDEODRIVER");
            try {
                GraphicsDevice::Create({});
            } catch (const GraphicsError& e) {
                // EXPECT_EXIT matches its text against the child's stderr. Code 3 is reached only
                // through a GraphicsError, while a device that was created after all ends with 0
                // and fails the test.
                std::fprintf(stderr, "%s\n", e.what());
                std::exit(3);
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(3), "no display found");
}

}  // namespace
}  // namespace plat::render::testing
