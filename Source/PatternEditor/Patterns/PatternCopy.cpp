// The member copy of a pattern's full copy: everything a pattern carries
// beyond its outline, except what the next meshing and placement rebuild.
#include "PatternEditor/Patterns/Pattern.h"

#include "Ingredient/Content/Material.h"
#include "PatternEditor/Geometry/OwnerLists.h"
#include "PatternEditor/Shapes/PrintTexture.h"
#include "PatternEditor/Shapes/TextureShape.h"

namespace Tandrel {

void Pattern::CopyMembersFrom(const Pattern& source)
{
    SetName(source.GetName());
    SetDynamicsProperties(source.GetDynamicsProperties());
    m_VisualThickness = source.m_VisualThickness;
    m_MeshResolution = source.m_MeshResolution;
    if (source.m_Material != nullptr && m_Material != nullptr)
        *m_Material = *source.m_Material;
    m_FirstLabel = source.m_FirstLabel;
    m_SecondLabel = source.m_SecondLabel;
    m_NotchPoints = source.m_NotchPoints;

    const vec2 noOffset(0.0f, 0.0f);
    for (const DummyShape2D* baseLine : source.m_BaseLines)
        m_BaseLines.PushBack(new DummyShape2D(*baseLine, this, false, noOffset));
    AdoptAsOwners(m_BaseLineOwners, m_BaseLines);

    // Children keep their order; they are copied where they are, unmirrored,
    // and follow the pattern's own matrix.
    for (Transformer* child : source.GetChildren()) {
        Shape2D* copy = nullptr;
        if (const auto* print = dynamic_cast<const PrintTexture*>(child)) {
            auto* printCopy = new PrintTexture(*print, false, noOffset);
            m_PrintTextures.PushBack(printCopy);
            copy = printCopy;
        } else if (const auto* textureShape = dynamic_cast<const TextureShape*>(child)) {
            copy = new TextureShape(*textureShape, false, noOffset);
            m_TextureShapes.PushBack(copy);
        } else if (const auto* shape = dynamic_cast<const Shape2D*>(child);
                   shape != nullptr && shape->GetType() == ElementType2DShape) {
            copy = new Shape2D(*shape, false, noOffset, nullptr);
            m_InternalShapes.PushBack(copy);
        }
        if (copy == nullptr)
            continue;
        AddChild(copy);
        copy->UpdateAll();
    }
    AdoptAsOwners(m_InternalShapeOwners, m_InternalShapes);
    AdoptAsOwners(m_TextureShapeOwners, m_TextureShapes);
    AdoptAsOwners(m_PrintTextureOwners, m_PrintTextures);

    m_Pins.SetOwns(false);
    m_Pins.Clear();
    for (const Pin* pin : source.m_Pins)
        m_Pins.PushBack(new Pin(*pin));
    AdoptAsOwners(m_PinOwners, m_Pins);

    UpdateTextureCoordinates();
}

} // namespace Tandrel
