// Progress bar renderers: the progress a ProgressBar hands over, drawn as one combined mesh of textured quads on the
// renderer's own object, a material per quad. Sprites are expected to use their whole texture, except in the
// scaling bar, which maps each quad to its sprite's rectangle.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/atlas.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"

class ProgressBarRenderer : public plat::Component {
  public:
    enum class Anchor { Left, Top_Left, Top, Top_Right, Right, Bottom_Right, Bottom, Bottom_Left, Center };
    enum class Orientation { Horizontal_Right, Vertical_Up, Vertical_Down };

    using Sprite = std::shared_ptr<const plat::render::Sprite>;
    using MaterialPtr = std::shared_ptr<plat::render::Material>;
    using MeshPtr = std::shared_ptr<plat::render::Mesh>;

    virtual void setVisible(bool visible) = 0;
    virtual void setProgress(float progress) = 0;
    // The centre and the size of the full bar's box, for the editor's outline.
    virtual std::pair<glm::vec2, glm::vec2> getBounds() const = 0;

    // The centre of a box of this size whose anchor point lies at the position; y grows upwards.
    static glm::vec2 AnchorOffset(glm::vec2 position, glm::vec2 size, Anchor anchor);
    // A quad of w x h centred on the origin, vertices top left, top right, bottom left, bottom right.
    static MeshPtr Quad(float w, float h);
    // Rewrites a quad's four corners for a new size, keeping its order and triangles.
    static void SetQuadSize(plat::render::Mesh& quad, float w, float h, bool resetUv);
    static glm::vec2 QuadSize(const plat::render::Mesh& quad);
    // The sprite's rectangle in its texture, in the quad's vertex order.
    static void SetSpriteUv(plat::render::Mesh& quad, const plat::render::Sprite& sprite);
    // The sprite's size in world units.
    static glm::vec2 SpriteSize(const plat::render::Sprite& sprite) { return sprite.WorldSize(); }

  protected:
    // The renderer and filter of the own object, added when missing.
    void EnsureMeshComponents();
    void Show(MeshPtr mesh, std::vector<MaterialPtr> materials);
    void SetRendererEnabled(bool enabled);
};

// Rows or columns of icons: the shared drawing of the three repeat kinds.
class RepeatRendererBase : public ProgressBarRenderer {
  public:
    enum class Side { Top, Bottom, Left, Right };

    Sprite fullIcon;
    Sprite emptyIcon;
    MaterialPtr fullMaterial;
    MaterialPtr emptyMaterial;
    int maxIconCount = 5;
    Orientation orientation = Orientation::Horizontal_Right;
    Anchor anchor = Anchor::Left;
    float spacing = 0.0f;

    void setVisible(bool visible) override { SetRendererEnabled(visible); }
    void setProgress(float progress) override;
    std::pair<glm::vec2, glm::vec2> getBounds() const override;

    // Shortens a quad to a fraction of its size along one axis, cutting its texture to keep one side.
    static void Shorten(plat::render::Mesh& quad, glm::vec2 fullSize, float s, Side keep);

    // Engine side, for tests: the mesh shown and its materials.
    const MeshPtr& CombinedMesh() const { return combinedMesh; }
    const std::vector<MaterialPtr>& DrawnMaterials() const { return drawnMaterials_; }

  protected:
    enum class Split { None, Always, AboveThreshold };
    explicit RepeatRendererBase(Split split) : split_(split) {}

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
    virtual void PrepareBackground() {}
    virtual const MaterialPtr* BackgroundMaterial() const { return nullptr; }
    virtual const Sprite* BackgroundIcon() const { return nullptr; }
    void PrepareQuads();
    void Draw();

    std::vector<MeshPtr> usedFullMeshes, usedEmptyMeshes, freeFullMeshes, freeEmptyMeshes;
    MeshPtr partialMeshFull, partialMeshEmpty;
    MeshPtr combinedMesh;
    std::optional<float> appliedProgress;
    float targetProgress = 0.0f;
    bool isDirty = false;

    // The materials last drawn with; a changed one redraws.
    std::vector<MaterialPtr> drawnMaterials_;
    MaterialPtr drawnFull_, drawnEmpty_;

  private:
    Split split_;
};

class RepeatProgressBar : public RepeatRendererBase {
  public:
    RepeatProgressBar() : RepeatRendererBase(Split::None) {}
};

class RepeatAndFillProgressBar : public RepeatRendererBase {
  public:
    RepeatAndFillProgressBar() : RepeatRendererBase(Split::Always) {}
};

class ExtendedRepeatAndFillProgressBar : public RepeatRendererBase {
  public:
    ExtendedRepeatAndFillProgressBar() : RepeatRendererBase(Split::AboveThreshold) {}
    Sprite backgroundIcon;
    MaterialPtr backgroundMaterial;

    // Changes the icon count and redraws at once.
    void UpdateMax(int count);

  protected:
    void PrepareBackground() override;
    const MaterialPtr* BackgroundMaterial() const override {
        return backgroundIcon && backgroundMaterial ? &backgroundMaterial : nullptr;
    }
    const Sprite* BackgroundIcon() const override { return &backgroundIcon; }

  private:
    std::vector<MeshPtr> usedBackgroundMeshes, freeBackgroundMeshes;
};

// A horizontal bar of a begin cap, a stretched middle and an end cap, progress x maxLength long.
class ScalingProgressBar : public ProgressBarRenderer {
  public:
    Sprite beginSprite;
    Sprite middleSprite;
    Sprite endSprite;
    // Copies are created from this material for the renderer.
    MaterialPtr material;
    float maxLength = 1.0f;
    Anchor anchor = Anchor::Left;

    float MaxLength() const { return maxLength; }
    void SetMaxLength(float length);
    float MaxHeight() const;
    void setMaterial(MaterialPtr mat);
    void setSprites(Sprite begin, Sprite middle, Sprite end);
    void setVisible(bool visible) override { SetRendererEnabled(visible); }
    void setProgress(float progress) override;
    std::pair<glm::vec2, glm::vec2> getBounds() const override;

    const MeshPtr& CombinedMesh() const { return combinedMesh; }
    int MiddleMeshIndex() const { return middleMeshIndex; }
    int EndMeshIndex() const { return endMeshIndex; }
    int BuildCount() const { return builds_; }

  protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void PrepareMaterials();
    void PrepareQuads();
    void Draw();
    void FullBuild(float middle);
    void FastUpdate(float middle);
    void ForgetAssets();
    int MaterialFor(const Sprite& sprite) const;

    MeshPtr beginMesh, middleMesh, endMesh, combinedMesh;
    int middleMeshIndex = -1;
    int endMeshIndex = -1;
    std::vector<Sprite> sprites;
    std::vector<MaterialPtr> materials;
    std::vector<const void*> texIds;
    int middleMaterialIndex = -1;
    std::vector<plat::render::Vertex> keptVertices_;
    std::optional<float> appliedProgress;
    float targetProgress = 0.0f;
    bool assetsDirty_ = false;
    bool drawDirty_ = false;
    int builds_ = 0;
};
