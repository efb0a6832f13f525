// The body of a 3D die: a cube with rounded edges on the die's mesh renderer, each face covered by the die's tile
// and carrying the picture of the face view that sits on it. The faces' pictures follow their face views, so a die
// given other faces shows them at once; everything is depth tested, so hidden faces stay hidden.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "framework/engine/component.h"
#include "platform/render/mesh.h"
#include "platform/world/mesh_renderer.h"

namespace Harrowdel {

// The tray lies in the screen's plane and the cameras look along +z, so the side of a die that faces the player is
// its top: a face lies up when it points along -z, and its picture then stands with the screen's up, +y.
inline const glm::vec3 kDiceTop{0.0f, 0.0f, -1.0f};
inline const glm::vec3 kDiceScreenUp{0.0f, 1.0f, 0.0f};

// The outward axis of the die's body nearest to a direction.
glm::vec3 NearestDiceAxis(glm::vec3 direction);
// The way up of the picture drawn on the face whose outward axis is `normal`, in the die's own space.
glm::vec3 DicePictureUp(glm::vec3 normal);

class DiceMesh : public kestrel::engine::EngineComponent {
  public:
    // Half the edge of the cube, and the radius of its rounded edges.
    float halfSize = 1.0f;
    float bevel = 0.2f;
    // Steps across each rounded edge.
    int bevelSteps = 3;
    // The tile drawn on every face, under the face's picture.
    std::string tileSprite = "dice/die_neutral";
    // Multiplies the whole body through its materials' "_Tint"; white keeps the materials shared with other dice.
    glm::vec4 tint{1.0f};
    // The picture's half extent as a share of the half edge, and how far it stands off the face.
    float pictureSize = 0.62f;
    float pictureLift = 0.004f;

    // Rebuilds the mesh from the face views now.
    void Rebuild();
    // The triangles drawn, for tests and the benchmark.
    const std::shared_ptr<plat::render::Mesh>& Mesh() const { return mesh; }

  protected:
    void Start() override;
    void LateUpdate() override;

  private:
    // What the mesh is built from: the tile, the body's colour to three places, and each face's picture and side.
    struct Signature {
        std::string tile;
        glm::ivec3 color{0};
        std::vector<std::pair<std::string, glm::ivec3>> faces;
        bool operator==(const Signature&) const = default;
    };
    Signature CurrentSignature();
    // Whether the die still shows what was last built: CurrentSignature() == builtSignature, without the copies.
    bool MatchesBuilt();

    std::shared_ptr<plat::render::Mesh> mesh;
    Signature builtSignature;
    plat::Color builtColor;
};

}  // namespace Harrowdel
