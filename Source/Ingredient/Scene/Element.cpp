#include "Ingredient/Scene/Element.h"

#include "Common/ErrorReport.h"
#include "Common/StringIO.h"
#include "Ingredient/Scene/ObjectSelectionState.h"
#include "Ingredient/Scene/SceneObject.h"

#include <cstring>
#include <map>

namespace Tandrel {

namespace {

// Names in the 51 to 53 garment records sit in a fixed, zero-padded field.
constexpr std::size_t kFixedNameBytes = 128;
constexpr unsigned kFirstVersionWithFixedName = 51;
constexpr unsigned kFirstVersionWithCountedName = 54;

int g_ElementCounter = 0;

// Entries are never removed: every id ever issued keeps an entry, null once
// its element is gone. Built on first use because global elements (the
// scene root's) are constructed before main.
std::map<int, Element*>& Registry()
{
    static std::map<int, Element*> registry;
    return registry;
}

} // namespace

Element::Element()
{
    RegisterNewId();
}

Element::Element(const Element& other)
    : m_Type(other.m_Type)
    , m_Name(other.m_Name)
    , m_Selected(other.m_Selected)
{
    RegisterNewId();
}

Element& Element::operator=(const Element& other)
{
    if (this == &other)
        return *this;
    m_Type = other.m_Type;
    m_Name = other.m_Name;
    m_Selected = other.m_Selected;
    m_FormerIds.push_back(m_Id);
    RegisterNewId();
    m_RefCount = 0;
    return *this;
}

Element::~Element()
{
    TD_CHECK(m_RefCount == 0);
    auto& registry = Registry();
    registry[m_Id] = nullptr;
    for (int id : m_FormerIds) {
        const auto it = registry.find(id);
        if (it != registry.end() && it->second == this)
            it->second = nullptr;
    }
}

void Element::RegisterNewId()
{
    m_Id = TakeNextId();
    Registry()[m_Id] = this;
}

int Element::TakeNextId()
{
    return g_ElementCounter++;
}

Element* Element::FindElement(int id)
{
    const auto& registry = Registry();
    const auto it = registry.find(id);
    return it == registry.end() ? nullptr : it->second;
}

void Element::ReleaseReference()
{
    TD_CHECK(m_RefCount != 0);
    --m_RefCount;
}

Element* Element::Find(int id)
{
    return id == m_Id ? this : nullptr;
}
Material* Element::GetMaterial()
{
    return nullptr;
}
bool Element::IsSelected() const
{
    return m_Selected;
}
void Element::Select()
{
    m_Selected = true;
}
void Element::Deselect()
{
    m_Selected = false;
}
void Element::Translate(const vec3&)
{
}
void Element::Scale(float, const mat3&, int)
{
}
void Element::MovePickedVertex(const vec3&)
{
}
void Element::Rotate(const vec3&, float, const vec3&)
{
}
vec3 Element::GetPosition() const
{
    return {0, 0, 0};
}
vec3 Element::GetAxis(int) const
{
    return {1, 0, 0};
}
vec3 Element::TransformDirection(const vec3& direction) const
{
    return direction;
}
mat4 Element::GetWorldMatrix()
{
    return mat4::Identity();
}

void Element::Pick(const vec3&, const vec3&, int* outId)
{
    Select();
    if (outId)
        *outId = m_Id;
}

void Element::CollectSelected(std::vector<Element*>& selected)
{
    if (IsSelected())
        selected.push_back(this);
}

void Element::SaveSelectionState(std::vector<ObjectSelectionState>& states)
{
    // Records hold scene objects; a bare element has no selection to undo.
    if (!IsSelected())
        return;
    if (auto* object = dynamic_cast<SceneObject*>(this))
        states.emplace_back(object);
}

void Element::RestoreSelectionState(const ObjectSelectionState&)
{
    Select();
}
void Element::ReleaseGrab()
{
}
Pattern* Element::GetPattern()
{
    return nullptr;
}
MatMesh* Element::GetLinkedObject()
{
    return nullptr;
}

QString Element::TypeName(int type)
{
    switch (type) {
    case ElementTypeTransformer:
        return QStringLiteral("TRANSFORMER");
    case ElementTypeJoint:
        return QStringLiteral("JOINT");
    case ElementTypeSkin:
        return QStringLiteral("SKIN");
    case ElementTypeCloth:
        return QStringLiteral("CLOTH");
    case ElementTypeSkinController:
        return QStringLiteral("SKIN_CONTROLLER");
    case ElementTypeClothController:
        return QStringLiteral("CLOTH_CONTROLLER");
    case ElementTypeMorphController:
        return QStringLiteral("MORPH_CONTROLLER");
    case ElementTypeAnimationController:
        return QStringLiteral("ANIMATION_CONTROLLER");
    case ElementTypeWindController:
        return QStringLiteral("WIND_CONTROLLER");
    case ElementTypeAvatar:
        return QStringLiteral("AVATAR");
    case ElementTypeLight:
        return QStringLiteral("LIGHT");
    case ElementTypeCamera:
        return QStringLiteral("CAMERA");
    case ElementType3DPattern:
        return QStringLiteral("3D_PATTERN");
    case ElementType2DPattern:
        return QStringLiteral("2D_PATTERN");
    case ElementType2DShape:
        return QStringLiteral("2D_SHAPE");
    case ElementType2DPoint:
        return QStringLiteral("2D_POINT");
    case ElementType2DLine:
        return QStringLiteral("2D_LINE");
    case ElementType2DSeamLine:
        return QStringLiteral("2D_SEAMLINE");
    case ElementTypeShape:
        return QStringLiteral("SHAPE");
    case ElementTypeMatShape:
        return QStringLiteral("MAT_SHAPE");
    case ElementTypeMatMesh:
        return QStringLiteral("MAT_MESH");
    default:
        return QStringLiteral("DUMMY");
    }
}

QString Element::GetTypeName() const
{
    return TypeName(m_Type);
}

void Element::SetTypeAndName(int type, const char* name)
{
    m_Type = type;
    m_Name = QString::fromLatin1(name);
}

void Element::WriteName(FILE* file) const
{
    WriteString(file, m_Name);
}

bool Element::ReadName(FILE* file, unsigned version)
{
    if (version < kFirstVersionWithFixedName)
        return true;
    if (version < kFirstVersionWithCountedName) {
        char field[kFixedNameBytes];
        const std::size_t got = std::fread(field, 1, kFixedNameBytes, file);
        const void* zero = std::memchr(field, 0, got);
        const std::size_t length = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - field) : got;
        m_Name = DecodeStoredText(field, static_cast<qsizetype>(length));
        return got == kFixedNameBytes;
    }
    return ReadString(file, m_Name);
}

} // namespace Tandrel
