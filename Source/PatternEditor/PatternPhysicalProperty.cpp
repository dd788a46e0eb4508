#include "PatternEditor/PatternPhysicalProperty.h"

#include "Common/CNumericLocaleScope.h"
#include "Common/Paths.h"
#include "Common/StringIO.h"

#include <QFile>

#include <cstdio>

namespace Tandrel {

namespace {
// The ".psp" extension that the preset name drops.
constexpr int kExtensionLength = 4;
} // namespace

void PatternPhysicalProperty::ReadFile(const QString& path)
{
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "r");
    if (!file)
        return;
    CNumericLocaleScope numericLocale;
    int version = 0;
    if (std::fscanf(file, "Version: %d\n", &version) == 1) {
        QString storedName;
        ReadQuotedString(file, storedName);
        QString fileName;
        GetFileName(path, fileName);
        m_Name = fileName.left(fileName.size() - kExtensionLength);
    }
    std::fclose(file);
}

} // namespace Tandrel
