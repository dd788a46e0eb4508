// The editor's garment in the XML garment document: the avatar element for
// the avatar file loaded last, then every pattern.
#include "PatternEditor/Editor/PatternEditor.h"

#include "Common/FileIds.h"
#include "Files/Pacx/PacxAvatarPresets.h"
#include "Ingredient/Scene/Library.h"

namespace Tandrel {

bool PatternEditor::WriteXml(QXmlStreamWriter& writer, std::vector<std::int32_t>& gids)
{
    UpdateChildIndices();
    const QString type = PresetTypeOfAvatarFile(g_Library.GetFileRecord(SceneFileAvatar).FileName());
    g_Library.GetAvatar().WritePacxAvatarElement(writer, type);
    m_PatternList.WritePacX(writer, gids, LastFileId());
    return true;
}

} // namespace Tandrel
