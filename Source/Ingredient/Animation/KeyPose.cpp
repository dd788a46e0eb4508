#include "Ingredient/Animation/KeyPose.h"

#include "Ingredient/Animation/AnimationRecords.h"

namespace Tandrel {

bool KeyPose::WriteText(FILE* file, int version) const
{
    const bool ok = std::fprintf(file, "%f ", static_cast<double>(m_Time)) > 0;
    return WriteMatrixText(file, m_Matrix) && WriteRecordEnd(file, version) && ok;
}

bool KeyPose::ReadText(FILE* file, int version)
{
    float time = 0.0f;
    mat4 matrix;
    if (std::fscanf(file, "%f", &time) != 1 || !ReadMatrixText(file, matrix) || !ReadRecordEnd(file, version))
        return false;
    m_Time = time;
    m_Matrix = matrix;
    return true;
}

} // namespace Tandrel
