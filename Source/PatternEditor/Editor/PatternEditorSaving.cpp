// The editor's part of a garment file: its pattern list and seam-line pairs.
#include "PatternEditor/Editor/PatternEditor.h"

#include "Common/ErrorReport.h"

#include <QObject>

namespace Tandrel {

bool PatternEditor::SaveGarment(FILE* file, const QString& /*path*/)
{
    if (!Synchronize(true, false)) {
        ShowMessage(QObject::tr("Error. Failed to save file."));
        return false;
    }
    UpdateChildIndices();
    m_PatternList.WriteBinary(file);
    m_SeamLinePairList.WriteBinary(file);
    return true;
}

} // namespace Tandrel
