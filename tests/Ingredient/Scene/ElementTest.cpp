#include "Ingredient/Scene/Element.h"

#include "Common/StringIO.h"
#include "Ingredient/Scene/ElementVector.h"
#include "Ingredient/Scene/SceneObject.h"
#include "Ingredient/Scene/Transformer2D.h"
#include "Ingredient/Scene/Transformer3D.h"

#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>

using namespace Tandrel;

namespace {

// A temporary binary file holding the given bytes, rewound for reading.
std::unique_ptr<FILE, int (*)(FILE*)> FileWithBytes(const void* data, std::size_t size)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::tmpfile(), &std::fclose);
    std::fwrite(data, 1, size, file.get());
    std::rewind(file.get());
    return file;
}

// Counts its destructions so that tests can see who deleted it.
class ProbeObject : public SceneObject {
public:
    explicit ProbeObject(int* destroyed)
        : m_Destroyed(destroyed)
    {
    }
    ~ProbeObject() override { ++*m_Destroyed; }

private:
    int* m_Destroyed;
};

} // namespace

TEST(ElementRegistry, IdsAreFreshForEveryElementAndCopy)
{
    Element a;
    Element b;
    const Element copy(a);
    EXPECT_NE(a.GetId(), b.GetId());
    EXPECT_NE(copy.GetId(), a.GetId());
    EXPECT_EQ(Element::FindElement(a.GetId()), &a);
    EXPECT_EQ(Element::FindElement(copy.GetId()), &copy);
}

TEST(ElementRegistry, AssignedElementIsFoundByFormerAndNewIdUntilDestroyed)
{
    auto a = std::make_unique<Element>();
    Element b;
    b.SetName("b");
    a->SetFileId(7);
    a->AddReference();
    const int formerId = a->GetId();
    *a = b;
    const int newId = a->GetId();
    EXPECT_NE(formerId, newId);
    EXPECT_EQ(Element::FindElement(formerId), a.get());
    EXPECT_EQ(Element::FindElement(newId), a.get());
    EXPECT_EQ(a->GetName(), "b");
    EXPECT_EQ(a->GetFileId(), 7);
    EXPECT_EQ(a->GetReferenceCount(), 0);
    a.reset();
    EXPECT_EQ(Element::FindElement(formerId), nullptr);
    EXPECT_EQ(Element::FindElement(newId), nullptr);
    Element later;
    EXPECT_GT(later.GetId(), newId);
}

TEST(ElementRegistry, UnknownIdYieldsNull)
{
    EXPECT_EQ(Element::FindElement(-12345), nullptr);
}

TEST(ElementType, NamesOfCodes)
{
    EXPECT_EQ(Element::TypeName(15), "2D_PATTERN");
    EXPECT_EQ(Element::TypeName(6), "SKIN_CONTROLLER");
    for (int code : {0, 1, 23, 99})
        EXPECT_EQ(Element::TypeName(code), "DUMMY") << code;
    Element e;
    e.SetTypeAndName(12, "Light\xe9");
    EXPECT_EQ(e.GetTypeName(), "LIGHT");
    EXPECT_EQ(e.GetName(), QString::fromLatin1("Light\xe9"));
}

TEST(ElementName, Version50ReadsNothing)
{
    const char bytes[8] = {4, 0, 0, 0, 'a', 'b', 'c', 'd'};
    auto file = FileWithBytes(bytes, sizeof bytes);
    Element e;
    e.SetName("kept");
    EXPECT_TRUE(e.ReadName(file.get(), 50));
    EXPECT_EQ(e.GetName(), "kept");
    EXPECT_EQ(std::ftell(file.get()), 0);
}

TEST(ElementName, Versions51To53ReadExactly128Bytes)
{
    struct Case {
        unsigned version;
        const char* stored;
        QString expected;
    };
    const QString full(128, QLatin1Char('x'));
    const QByteArray fullBytes = full.toLatin1();
    const Case cases[] = {{51, "Front", "Front"}, {53, "Back", "Back"}, {53, fullBytes.constData(), full}};
    for (const Case& c : cases) {
        char field[140];
        std::memset(field, 0, sizeof field);
        std::memcpy(field, c.stored, std::min<std::size_t>(std::strlen(c.stored), 128));
        std::memcpy(field + 128, "NEXT", 4);
        auto file = FileWithBytes(field, sizeof field);
        Element e;
        EXPECT_TRUE(e.ReadName(file.get(), c.version));
        EXPECT_EQ(e.GetName(), c.expected);
        EXPECT_EQ(std::ftell(file.get()), 128);
    }
}

TEST(ElementName, FromVersion54TheNameIsLengthPrefixed)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::tmpfile(), &std::fclose);
    Element written;
    written.SetName("Sleeve");
    written.WriteName(file.get());
    std::fputs("tail", file.get());
    std::rewind(file.get());
    Element e;
    EXPECT_TRUE(e.ReadName(file.get(), 54));
    EXPECT_EQ(e.GetName(), "Sleeve");
    EXPECT_EQ(std::ftell(file.get()), 4 + 6);
}

TEST(ElementName, ShortFixedFieldReportsFailure)
{
    auto file = FileWithBytes("abc", 3);
    Element e;
    EXPECT_FALSE(e.ReadName(file.get(), 52));
    EXPECT_EQ(e.GetName(), "abc");
}

TEST(ElementReferences, SharedElementSurvivesFirstReleaseAndGoesWithSecond)
{
    int destroyed = 0;
    ElementVector<SceneObject*> assets(true);
    auto* shared = new ProbeObject(&destroyed);
    assets.PushBack(shared);
    auto first = std::make_unique<Transformer3D>();
    auto second = std::make_unique<Transformer3D>();
    first->AddSceneObject(shared);
    second->AddSceneObject(shared);
    EXPECT_EQ(shared->GetReferenceCount(), 2);

    first.reset();
    assets.DeleteUnreferenced();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(shared->GetReferenceCount(), 1);

    second.reset();
    assets.DeleteUnreferenced();
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(assets.IsEmpty());
}

using ElementDeathTest = ::testing::Test;

TEST_F(ElementDeathTest, DestroyingACountedElementIsFatal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            auto* e = new Element;
            e->AddReference();
            delete e;
        },
        "");
}

TEST(ElementReferences, ReleasingACountOfZeroIsFatal)
{
    Element e;
    EXPECT_FATAL_CHECK(e.ReleaseReference());
    EXPECT_EQ(e.GetReferenceCount(), 0);
}

TEST(ElementBase, PickSelectsAndReportsItsId)
{
    Element e;
    int id = -1;
    e.Pick({0, 0, 0}, {0, 0, 1}, &id);
    EXPECT_TRUE(e.IsSelected());
    EXPECT_EQ(id, e.GetId());
}

TEST(SceneObjectBase, DetachFromA2DParentDoesNothing)
{
    Transformer2D parent;
    SceneObject object;
    object.SetParent(&parent);
    object.DetachFromParent();
    EXPECT_EQ(object.GetParent(), &parent);
}

TEST(SceneObjectBase, DetachFromA3DParentLeavesItsObjects)
{
    Transformer3D parent;
    SceneObject object;
    parent.AddSceneObject(&object);
    object.DetachFromParent();
    EXPECT_EQ(object.GetParent(), nullptr);
    EXPECT_EQ(object.GetReferenceCount(), 0);
    EXPECT_TRUE(parent.GetSceneObjects().IsEmpty());
}
