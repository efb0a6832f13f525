#include <gtest/gtest.h>

#include "platform/core/codec.h"

namespace plat::testing_reflect {

enum class Element { Fire = 1, Water = 2 };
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
PLAT_REGISTER(Tower, Piece, height);

TEST(Reflect, FieldsRoundTripThroughADocument) {
    Scope scope("test");
    Scope::Use use(scope);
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
    ReadFields(*type, doc, static_cast<Object*>(tower.Get()), read);
    EXPECT_EQ(tower->title, "keep");
    ASSERT_EQ(tower->faces.size(), 1u);
    EXPECT_EQ(tower->faces[0].element, Element::Water);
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
    EXPECT_THROW(ReadFields(*TypeOf<Tower>(), unknown, static_cast<Object*>(tower.Get()), read), DocError);
}

TEST(Reflect, CopyRemapsInnerReferences) {
    Scope scope("test");
    Scope::Use use(scope);
    Ref<Piece> a = New<Piece>(), b = New<Piece>(), outside = New<Piece>();
    a->partner = b;
    b->partner = outside;
    Ref<Piece> a2 = New<Piece>(), b2 = New<Piece>();
    CloneContext clone;
    clone.remap[a.Identity()] = a2;
    clone.remap[b.Identity()] = b2;
    CopyFields(*TypeOf<Piece>(), static_cast<Object*>(a2.Get()), static_cast<Object*>(a.Get()), clone);
    CopyFields(*TypeOf<Piece>(), static_cast<Object*>(b2.Get()), static_cast<Object*>(b.Get()), clone);
    EXPECT_TRUE(a2->partner == b2);
    EXPECT_TRUE(b2->partner == outside);
}

}  // namespace plat::testing_reflect
