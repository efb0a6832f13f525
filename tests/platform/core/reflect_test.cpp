/*
 * Exercises reflection from type registration to documents and clones. Macros describe small enum,
 * record and object types; ReadFields then fills an object from a Doc, WriteFields fills a Doc
 * from an object, and CopyFields carries fields between two objects with the help of a
 * CloneContext. Objects are created while a Scope is in use and are handed over as Object
 * pointers, next to the TypeInfo that says which fields they have.
 */
#include <gtest/gtest.h>

#include "platform/core/codec.h"

namespace plat::testing_reflect {

enum class Element { Fire = 1, Water = 2 };
// Documents carry an element by its name, such as "Water", not by its number.
PLAT_ENUM(Element, Fire, Water);

struct Face {
    int value = 0;
    Element element = Element::Fire;
};
PLAT_RECORD(Face, value, element);

struct Piece : Object {
    std::string title;
    std::vector<Face> faces;
    Ref<Piece> partner;
};
PLAT_REGISTER(Piece, Object, title, faces, partner);

struct Tower : Piece {
    std::optional<float> height;
};
// Only height is listed here; title, faces and partner come from the registration of Piece, and
// the round trip below relies on both.
PLAT_REGISTER(Tower, Piece, height);

// Settings kept private behind setters that do work of their own.
class Gauge : public Object {
  public:
    float Level() const { return level_; }
    // Clamps to the range 0 to 1, so 3.0 is stored as 1.0. The counter lets a test tell a write
    // through the setter from a write straight to the member.
    void SetLevel(float level) {
        level_ = level < 0.0f ? 0.0f : (level > 1.0f ? 1.0f : level);
        ++sets;
    }
    const std::string& Label() const { return label_; }
    void SetLabel(const std::string& label) { label_ = label, ++sets; }
    Piece* Owner() const { return owner_; }
    // Leaves the counter alone, so setting an owner never shows up in sets.
    void SetOwner(Piece* owner) { owner_ = owner; }
    int sets = 0;
    int plain = 0;

  private:
    float level_ = 0.5f;
    std::string label_ = "gauge";
    Piece* owner_ = nullptr;
};
// Level, label and owner are reached through a getter and a setter, plain directly as a member.
// All four count as the type's own fields.
PLAT_REGISTER(Gauge, Object, PLAT_PROPERTY(level, Level, SetLevel), plain, PLAT_PROPERTY(label, Label, SetLabel),
              PLAT_PROPERTY(owner, Owner, SetOwner));

TEST(Reflect, PropertiesGoThroughTheirSetters) {
    Scope scope("test");
    Scope::Use use(scope);
    const TypeInfo& type = *TypeOf<Gauge>();
    ASSERT_EQ(type.OwnFields().size(), 4u);
    EXPECT_TRUE(type.FindField("level")->IsProperty());
    EXPECT_FALSE(type.FindField("plain")->IsProperty());

    Ref<Gauge> gauge = New<Gauge>();
    Doc doc = Doc::MakeMap();
    doc.Set("level", 3.0);  // the setter clamps it
    doc.Set("plain", 7);
    doc.Set("label", "fuel");
    ReadContext read;
    ReadFields(type, doc, static_cast<Object*>(gauge.Get()), read);
    EXPECT_EQ(gauge->Level(), 1.0f);
    EXPECT_EQ(gauge->Label(), "fuel");
    EXPECT_EQ(gauge->plain, 7);
    // Level and label account for the two calls; plain was written without a setter, and owner was
    // not in the document.
    EXPECT_EQ(gauge->sets, 2);

    // Writing reads through the getters and sets nothing.
    Doc written;
    WriteContext write;
    WriteFields(type, written, static_cast<Object*>(gauge.Get()), write);
    EXPECT_EQ(gauge->sets, 2);
    EXPECT_EQ(written.Find("level")->AsFloat(), 1.0);
    EXPECT_EQ(written.Find("label")->AsString(), "fuel");

    // A wrong type leaves the setting as it was, and names the property and place.
    Doc bad("full");
    // The place travels with the value, so the error can say gauge.yaml:2:8 even though the value
    // now sits in another document.
    bad.SetPlace(SourcePlace{std::make_shared<std::string>("gauge.yaml"), 2, 8});
    Doc wrong = Doc::MakeMap();
    wrong.Set("level", bad);
    try {
        ReadFields(type, wrong, static_cast<Object*>(gauge.Get()), read);
        FAIL();
    } catch (const DocError& e) {
        EXPECT_NE(std::string(e.what()).find("gauge.yaml:2:8"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Gauge.level"), std::string::npos) << e.what();
    }
    EXPECT_EQ(gauge->Level(), 1.0f);
    // An unchanged count shows that the setter was not even called: the conversion fails before
    // it.
    EXPECT_EQ(gauge->sets, 2);
}

TEST(Reflect, CopiedPropertiesAreSetOnTheCloneAndRemapped) {
    Scope scope("test");
    Scope::Use use(scope);
    Ref<Piece> piece = New<Piece>(), pieceCopy = New<Piece>();
    Ref<Gauge> gauge = New<Gauge>(), copy = New<Gauge>();
    gauge->SetLevel(0.25f);
    gauge->SetOwner(piece.Get());
    CloneContext clone;
    // Keyed by the identity of the original, with the copy as the value. The owner is a raw
    // pointer behind a property, and it must be redirected just as a Ref field is.
    clone.remap[piece.Identity()] = pieceCopy;
    CopyFields(*TypeOf<Gauge>(), static_cast<Object*>(copy.Get()), static_cast<Object*>(gauge.Get()), clone);
    EXPECT_EQ(copy->Level(), 0.25f);
    EXPECT_EQ(copy->Owner(), pieceCopy.Get());
    EXPECT_EQ(copy->sets, 2);  // level and label, each through its setter
}

TEST(Reflect, FieldsRoundTripThroughADocument) {
    Scope scope("test");
    Scope::Use use(scope);
    // Starts from the registered name alone, as a loader would: the TypeInfo creates the object,
    // and Cast recovers the concrete type.
    const TypeInfo* type = TypeRegistry::Find("Tower");
    ASSERT_TRUE(type);
    EXPECT_TRUE(type->IsA(*TypeOf<Piece>()));
    Ref<Tower> tower = Cast<Tower>(type->Create());
    ASSERT_TRUE(tower);
    Doc doc = Doc::MakeMap();
    doc.Set("title", "keep");
    Doc faces = Doc::MakeList();
    Doc face = Doc::MakeMap();
    face.Set("value", 3);
    face.Set("element", "Water");
    faces.Push(face);
    doc.Set("faces", faces);
    doc.Set("height", 2.5);
    ReadContext read;
    // The document has no partner key; a field that is left out does not make the read fail.
    ReadFields(*type, doc, static_cast<Object*>(tower.Get()), read);
    EXPECT_EQ(tower->title, "keep");
    ASSERT_EQ(tower->faces.size(), 1u);
    EXPECT_EQ(tower->faces[0].element, Element::Water);
    // 2.5 is exact in a float, so plain equality holds. An optional left empty would compare
    // unequal.
    EXPECT_EQ(tower->height, 2.5f);

    Doc written;
    WriteContext write;
    WriteFields(*type, written, static_cast<Object*>(tower.Get()), write);
    EXPECT_EQ(written.Find("faces")->AsList()[0].Find("element")->AsString(), "Water");
    EXPECT_EQ(written.AsMap().front().first, "title");  // base fields first
}

TEST(Reflect, BadValuesNameTheFieldAndPlace) {
    Scope scope("test");
    Scope::Use use(scope);
    Ref<Tower> tower = New<Tower>();
    Doc doc = Doc::MakeMap();
    Doc bad("high");
    bad.SetPlace(SourcePlace{std::make_shared<std::string>("tower.yaml"), 4, 9});
    doc.Set("height", bad);
    ReadContext read;
    try {
        ReadFields(*TypeOf<Tower>(), doc, static_cast<Object*>(tower.Get()), read);
        FAIL();
    } catch (const DocError& e) {
        EXPECT_NE(std::string(e.what()).find("tower.yaml:4:9"), std::string::npos) << e.what();
    }
    Doc unknown = Doc::MakeMap();
    unknown.Set("colour", "red");
    // A key that matches no field of the type or its base is an error, so a misspelt name does not
    // pass unnoticed.
    EXPECT_THROW(ReadFields(*TypeOf<Tower>(), unknown, static_cast<Object*>(tower.Get()), read), DocError);
}

TEST(Reflect, CopyRemapsInnerReferences) {
    Scope scope("test");
    Scope::Use use(scope);
    Ref<Piece> a = New<Piece>(), b = New<Piece>(), outside = New<Piece>();
    // The chain is a to b to outside. Only a and b get copies, so one reference has to be
    // redirected and the other kept as it is.
    a->partner = b;
    b->partner = outside;
    Ref<Piece> a2 = New<Piece>(), b2 = New<Piece>();
    CloneContext clone;
    clone.remap[a.Identity()] = a2;
    // Both pairs are entered before any field is copied. That way a2 can be pointed at b2 while b2
    // has not been filled yet.
    clone.remap[b.Identity()] = b2;
    CopyFields(*TypeOf<Piece>(), static_cast<Object*>(a2.Get()), static_cast<Object*>(a.Get()), clone);
    CopyFields(*TypeOf<Piece>(), static_cast<Object*>(b2.Get()), static_cast<Object*>(b.Get()), clone);
    EXPECT_TRUE(a2->partner == b2);
    EXPECT_TRUE(b2->partner == outside);
}

}  // namespace plat::testing_reflect
