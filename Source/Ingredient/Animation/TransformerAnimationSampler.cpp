// The keys of a track from the inputs of a COLLADA animation sampler.
#include "Ingredient/Animation/TransformerAnimation.h"

#include "Common/Collada/DomSourceReader.h"

namespace Tandrel {

namespace {

constexpr std::pair<const char*, int> kInterpolations[] = {{"STEP", TransformerAnimation::Step},
    {"LINEAR", TransformerAnimation::Linear}, {"BEZIER", TransformerAnimation::Bezier},
    {"HERMITE", TransformerAnimation::Hermite}, {"CARDINAL", TransformerAnimation::Cardinal},
    {"BSPLINE", TransformerAnimation::BSpline}};

} // namespace

bool TransformerAnimation::SetInterpolation(const QString& semantic, const DomSourceReader& source, float scale)
{
    if (source.m_Count < 0 || static_cast<size_t>(source.m_Count) != m_Keys.size())
        return false;
    const size_t count = m_Keys.size();
    if (semantic == QLatin1String("INPUT")) {
        for (size_t i = 0; i < count && i < source.m_Floats.size(); ++i)
            m_Keys[i].m_Time = source.m_Floats[i];
    } else if (semantic == QLatin1String("OUTPUT")) {
        const bool matrixSource = source.m_Kind == DomSourceReader::KindMatrix;
        const bool scalarSource = source.m_Kind == DomSourceReader::KindFloats;
        for (size_t i = 0; i < count; ++i) {
            mat4& m = m_Keys[i].m_Matrix;
            if (scalarSource && i < source.m_Floats.size()) {
                m[12] = source.m_Floats[i];
            } else if (source.m_Kind == DomSourceReader::KindVec3 && i < source.m_Vec3Values.size()) {
                m[12] = source.m_Vec3Values[i].x;
                m[13] = source.m_Vec3Values[i].y;
                m[14] = source.m_Vec3Values[i].z;
            } else if (matrixSource && i < source.m_Matrices.size()) {
                m = source.m_Matrices[i];
            }
        }
        const bool translationElement
            = m_Kind == KindMatrix && m_Component == ComponentElement && scalarSource && m_Column == 3 && m_Row != 3;
        if (m_Kind == KindTranslation || (m_Kind == KindMatrix && matrixSource) || translationElement) {
            for (KeyPose& key : m_Keys) {
                key.m_Matrix[12] *= scale;
                key.m_Matrix[13] *= scale;
                key.m_Matrix[14] *= scale;
            }
        }
    } else if (semantic == QLatin1String("INTERPOLATION")) {
        if (!source.m_Names.empty()) {
            for (const auto& [name, value] : kInterpolations) {
                if (source.m_Names.front() == QLatin1String(name))
                    m_Interpolation = value;
            }
        }
    }
    return true;
}

} // namespace Tandrel
