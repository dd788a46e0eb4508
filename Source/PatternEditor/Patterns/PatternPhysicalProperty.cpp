#include "PatternEditor/Patterns/PatternPhysicalProperty.h"

#include "Common/AtomicSave.h"
#include "Common/CNumericLocaleScope.h"
#include "Common/Paths.h"
#include "Common/StringIO.h"

#include <QFile>

#include <cstdio>

namespace Tandrel {

namespace {
constexpr int kPresetFileVersion = 3;
constexpr int kPresetSuffixLength = 4; // ".psp"
} // namespace

void PatternPhysicalProperty::WriteFile(const QString& path) const
{
    // The preset is written beside the file and replaces it only whole.
    SaveAtomically(path, true, [this](FILE* file) {
        CNumericLocaleScope numericLocale;
        // A quote inside the name would end the quoted field early on
        // reading.
        QByteArray name = EncodeStoredText(m_Name);
        name.replace('"', QByteArray());
        std::fprintf(file, "Version: %d\n", kPresetFileVersion);
        std::fprintf(file, "\"%s\" %f %f %f %f %f %f %f %f %f %f %f|^^|", name.constData(), m_Density, m_StretchWeft,
            m_StretchWarp, m_Shear, m_BendingWeft, m_InternalDamping, m_BucklingRatio, m_Friction, m_BucklingStiffness,
            m_BendingWarp, m_Pressure);
        return std::ferror(file) == 0;
    });
}

bool PatternPhysicalProperty::ReadFile(const QString& path)
{
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "rt");
    if (file == nullptr)
        return false;
    CNumericLocaleScope numericLocale;
    int version = 0;
    if (std::fscanf(file, "Version: %d\n", &version) != 1)
        version = 0;
    ReadQuotedString(file, m_Name);
    QString fileName;
    GetFileName(path, fileName);
    m_Name = fileName.left(qMax(0, fileName.size() - kPresetSuffixLength));

    // Each value is read on its own so that a short record keeps the values
    // it does not reach.
    auto readValue = [file](float& value) {
        float read = 0.0f;
        if (std::fscanf(file, " %f", &read) == 1)
            value = read;
    };
    readValue(m_Density);
    readValue(m_StretchWeft);
    readValue(m_StretchWarp);
    readValue(m_Shear);
    readValue(m_BendingWeft);
    readValue(m_InternalDamping);
    readValue(m_BucklingRatio);
    if (version < 2) {
        m_BendingWarp = m_BendingWeft;
    } else {
        readValue(m_Friction);
        readValue(m_BucklingStiffness);
        readValue(m_BendingWarp);
        if (version != 2)
            readValue(m_Pressure);
    }
    std::fclose(file);
    return true;
}

} // namespace Tandrel
