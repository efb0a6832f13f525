// The less common handle kinds load their assets from content like the others, and a path keeps the kind it was
// first loaded as.
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "framework/io/resource_handles.h"
#include "framework/io/resource_manager.h"
#include "platform/device/atomic_file.h"
#include "platform/doc/asset_database.h"

namespace {

using namespace kestrel::io;

TEST(ResourceHandlesTest, EachKindLoadsItsAssetAndAPathKeepsItsFirstKind) {
    auto folder = std::filesystem::temp_directory_path() / ("resource_handles_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "art");
    plat::WriteFileAtomically(folder / "art/board.yaml", "type: SpriteAtlasAsset\nfolder: art/board\n");
    plat::WriteFileAtomically(folder / "art/backdrop.yaml", "type: Texture2DAsset\nimage: art/board/backdrop\n");
    plat::WriteFileAtomically(folder / "art/fog.yaml", "type: Texture3DAsset\nimage: art/fog\ndepth: 8\n");
    plat::WriteFileAtomically(folder / "art/glow.yaml", "type: MaterialAsset\nshader: Additive\ncolor: \"#FF8000\"\n");
    plat::WriteFileAtomically(folder / "art/click.yaml", "type: AudioClipAsset\nclip: Audio/Sfx/button-general\n");
    {
        plat::AssetDatabase assets(folder);
        auto manager = plat::New<ResourceManager>();
        manager->SetPackagedAssets(&assets);

        EXPECT_EQ(manager->Load<SpriteAtlasAsset>(std::string("art/board")).Resource()->folder, "art/board");
        Texture2DHandle backdrop("art/backdrop");
        EXPECT_EQ(manager->Load(backdrop)->image, "art/board/backdrop");
        Texture3DHandle fog("art/fog");
        EXPECT_EQ(manager->Load(fog)->depth, 8);
        MaterialHandle glow("art/glow");
        auto material = manager->Load(glow);
        EXPECT_EQ(material->shader, "Additive");
        EXPECT_FLOAT_EQ(material->color.g, 128.0f / 255.0f);
        AudioClipHandle click("art/click");
        EXPECT_EQ(manager->Load(click)->clip, "Audio/Sfx/button-general");
        EXPECT_EQ(click.ToString(), "<AudioClipAsset> art/click");
        EXPECT_EQ(click.Name(), "click");

        SpriteAtlasHandle wrongKind("art/backdrop");
        try {
            manager->Load(wrongKind);
            ADD_FAILURE() << "a texture's path loaded as an atlas";
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find("Cached resource type was incompatible"), std::string::npos);
            EXPECT_NE(std::string(error.what()).find("path: art/backdrop"), std::string::npos);
        }
        manager->UnloadAll();
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
