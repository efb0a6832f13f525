// How the face types look (the die's picture, the highlight marker, the recipe icons, the flat picture of dialogs),
// with per-die variants, and which faces recipes may ask for. One asset serves the whole run.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/io/resource_handle.h"
#include "game/data/board_records.h"
#include "game/effects/effect.h"
#include "platform/world/sprite_renderer.h"

namespace Harrowdel {

class IFace;
class IFaceView;
class IDiceView;

class IFaceVariant {
  public:
    virtual ~IFaceVariant() = default;
    virtual bool Recipe() const = 0;
    // The face type's name.
    virtual const std::string& Name() const = 0;
    // The die this variant belongs to; empty for a face's own look.
    virtual const std::string& VariantName() const = 0;
    virtual const std::string& DiceFace() const = 0;
    virtual FaceType Type() const = 0;
    virtual const std::string& RecipeFace() const = 0;
    virtual const std::string& RecipeFaceCollected() const = 0;
    // A new marker showing the highlight icon, its object named "Highlighter"; empty without a template.
    virtual plat::Ref<plat::SpriteRenderer> Highlighter() const = 0;
    virtual plat::Ref<Effect> HighlightEffect() const = 0;
    virtual plat::Ref<Effect> UnHighlightEffect() const = 0;
    virtual const std::string& ChallengeFace() const = 0;
};

class FaceVariant : public virtual IFaceVariant {
  public:
    bool Recipe() const override { return recipe; }
    const std::string& Name() const override { return faceName; }
    const std::string& VariantName() const override { return variantName; }
    const std::string& DiceFace() const override { return diceFace; }
    // The face name read as a face type, ignoring case, once.
    FaceType Type() const override;
    const std::string& RecipeFace() const override { return recipeFace; }
    const std::string& RecipeFaceCollected() const override { return recipeFaceCollected; }
    plat::Ref<plat::SpriteRenderer> Highlighter() const override;
    plat::Ref<Effect> HighlightEffect() const override { return plat::Ref<Effect>(highlightEffect.Get()); }
    plat::Ref<Effect> UnHighlightEffect() const override { return plat::Ref<Effect>(unHighlightEffect.Get()); }
    const std::string& ChallengeFace() const override { return challengeFace; }
    void PopulateDefaults(const IFace&) {}

    std::string faceName;
    std::string variantName;
    std::string diceFace;
    kestrel::io::PrefabHandle<> highlighter;
    std::string highlightIcon;
    std::string recipeFace;
    std::string recipeFaceCollected;
    bool recipe = false;
    std::string challengeFace;
    EffectHandle highlightEffect;
    EffectHandle unHighlightEffect;

  private:
    mutable std::optional<FaceType> cachedFaceType;
};

class IFace : public virtual IFaceVariant {
  public:
    // Clears result, then adds the variants in order.
    virtual void GetVariants(std::vector<const IFaceVariant*>& result) const = 0;
    // The variant of exactly that die name, else the face's own look.
    virtual const IFaceVariant& Find(const std::string& variant) const = 0;
};

class Face : public FaceVariant, public IFace {
  public:
    void GetVariants(std::vector<const IFaceVariant*>& result) const override;
    const IFaceVariant& Find(const std::string& variant) const override;

    std::vector<FaceVariant> variants;
};

class IFaceSettings {
  public:
    virtual ~IFaceSettings() = default;
    virtual float HighlightOffset() const = 0;
    // A new face view made from the template, on every call; empty without a template.
    virtual plat::Ref<IFaceView> Face(plat::Transform* parent = nullptr) = 0;
    // Clears result, then adds all faces in asset order.
    virtual void GetFaces(std::vector<const IFace*>& result) const = 0;
    // The recipe faces in asset order, then Random.
    virtual void GetRecipeFaces(std::vector<FaceType>& result) const = 0;
    virtual void GetRecipeFacesExcluding(std::vector<FaceType>& result, FaceType excluded) const = 0;
    virtual const IFace* Find(FaceType faceType) const = 0;
    // The face of the type the view's variant has.
    virtual const IFace* Find(const IFaceView& face) const = 0;
};

class FaceSettings : public plat::Object, public IFaceSettings {
  public:
    float HighlightOffset() const override { return highlightOffset; }
    plat::Ref<IFaceView> Face(plat::Transform* parent = nullptr) override;
    void GetFaces(std::vector<const IFace*>& result) const override;
    void GetRecipeFaces(std::vector<FaceType>& result) const override;
    void GetRecipeFacesExcluding(std::vector<FaceType>& result, FaceType excluded) const override;
    const IFace* Find(FaceType faceType) const override;
    const IFace* Find(const IFaceView& face) const override;
    // Loads the face view template and the highlight markers.
    void LoadResources(kestrel::io::IResourceManager& resources);

    std::vector<Harrowdel::Face> faces;
    kestrel::io::PrefabHandle<> face;
    float highlightOffset = 0.0f;
};

// Whether a die may be chosen under a level's favour: only favoured elements, or with inversion only the others,
// and never a die the exclusion names.
struct FortunesFavorUtil {
    static bool IsDiceAllowed(const IDiceView& dice, const IFortunesFavor* restriction, bool invertRestriction,
                              const std::function<bool(const std::string&)>& isExcluded);
};

}  // namespace Harrowdel
