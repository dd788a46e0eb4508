#include "Common/Collada/DomSourceReader.h"

#include "Common/Collada/ColladaDom.h"
#include "Common/Logger.h"

#include <algorithm>
#include <limits>

namespace Tandrel {

using namespace ColladaDom;

namespace {

constexpr int kMatrixStride = 16;

// The first count elements an array of size elements holds.
size_t Available(int count, size_t size)
{
    return std::min(static_cast<size_t>(std::max(count, 0)), size);
}

} // namespace

DomSourceReader::DomSourceReader(domSource* source)
{
    if (!source)
        return;
    domSource::domTechnique_common* technique = source->getTechnique_common();
    domAccessor* accessor = technique ? technique->getAccessor() : nullptr;
    if (!accessor) {
        g_Logger.Print("   Warning: IntDaeSource::createFrom: Unable to find COMMON technique");
        return;
    }
    m_Count = static_cast<int>(std::min<domUint>(accessor->getCount(), std::numeric_limits<int>::max()));

    if (domFloat_array* array = source->getFloat_array()) {
        const domListOfFloats& values = array->getValue();
        std::vector<double> copy(values.getCount());
        for (size_t i = 0; i < values.getCount(); ++i)
            copy[i] = values[i];
        ReadFloats(copy, accessor->getStride());
    } else if (domName_array* array = source->getName_array()) {
        m_Kind = KindNames;
        const domListOfNames& values = array->getValue();
        for (size_t i = 0; i < Available(m_Count, values.getCount()); ++i)
            m_Names.push_back(Text(values[i]));
    } else if (domInt_array* array = source->getInt_array()) {
        m_Kind = KindInts;
        const domListOfInts& values = array->getValue();
        for (size_t i = 0; i < Available(m_Count, values.getCount()); ++i)
            m_Ints.push_back(static_cast<int>(static_cast<uint32_t>(values[i])));
    } else if (domBool_array* array = source->getBool_array()) {
        m_Kind = KindBools;
        const domListOfBools& values = array->getValue();
        for (size_t i = 0; i < Available(m_Count, values.getCount()); ++i)
            m_Bools.push_back(values[i]);
    } else {
        const domParam_Array& params = accessor->getParam_array();
        const QByteArray type = params.getCount() > 0 ? Text(params[0]->getType()).toLocal8Bit() : QByteArray();
        g_Logger.Print("   array type (%s) not supported\n", type.constData());
    }
}

DomSourceReader::~DomSourceReader() = default;

void DomSourceReader::ReadFloats(const std::vector<double>& values, unsigned long long stride)
{
    switch (stride) {
    case 1:
        m_Kind = KindFloats;
        break;
    case 2:
        m_Kind = KindVec2;
        break;
    case 3:
        m_Kind = KindVec3;
        break;
    case 4:
        m_Kind = KindVec4;
        break;
    case kMatrixStride:
        m_Kind = KindMatrix;
        break;
    default:
        g_Logger.Print("   Unsupported stride: %d", static_cast<int>(stride));
        return;
    }
    const size_t elements = Available(m_Count, values.size() / stride);
    for (size_t j = 0; j < elements; ++j) {
        const double* v = values.data() + j * stride;
        switch (m_Kind) {
        case KindFloats:
            m_Floats.push_back(static_cast<float>(v[0]));
            break;
        case KindVec2:
            m_Vec2Values.push_back(vec2 {static_cast<float>(v[0]), static_cast<float>(v[1])});
            break;
        case KindVec3:
            m_Vec3Values.push_back(
                vec3 {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])});
            break;
        case KindVec4:
            m_Vec4Values.push_back(vec4 {static_cast<float>(v[0]), static_cast<float>(v[1]),
                static_cast<float>(v[2]), static_cast<float>(v[3])});
            break;
        default: {
            mat4 matrix;
            for (int row = 0; row < 4; ++row) {
                for (int column = 0; column < 4; ++column)
                    matrix(row, column) = static_cast<float>(v[row * 4 + column]);
            }
            m_Matrices.push_back(matrix);
            break;
        }
        }
    }
}

size_t DomSourceReader::ValueCount() const
{
    switch (m_Kind) {
    case KindNames:
        return m_Names.size();
    case KindBools:
        return m_Bools.size();
    case KindInts:
        return m_Ints.size();
    case KindFloats:
        return m_Floats.size();
    case KindVec2:
        return m_Vec2Values.size();
    case KindVec3:
        return m_Vec3Values.size();
    case KindVec4:
        return m_Vec4Values.size();
    case KindMatrix:
        return m_Matrices.size();
    default:
        return 0;
    }
}

bool DomSourceReader::HasAllValues() const
{
    return m_Kind != KindNone && m_Count > 0 && ValueCount() == static_cast<size_t>(m_Count);
}

} // namespace Tandrel
