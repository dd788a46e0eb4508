// The main frame's garment and project saves: thin calls into
// Files/Scene/GarmentSave and ProjectSave with the scene root's parts and
// the 2D view's pattern editor.
#include "GuiBase/MainFrameBase.h"

#include "Common/SettingsStore.h"
#include "Files/Scene/ProjectSave.h"
#include "GuiBase/View2DBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"

#include <QFileInfo>
#include <QStringList>

namespace Tandrel {

// Null when the 2D view is absent, so a caller has to test the result before use, as SaveProject
// does.
PatternEditor* MainFrameBase::GetPatternEditor()
{
    View2DBase* view = GetView2D();
    return view != nullptr ? view->GetPatternEditor() : nullptr;
}

// Gathers what a save needs afresh on every call, so a view opened or closed since the last save
// is taken into account.
GarmentSaveParts MainFrameBase::GarmentParts()
{
    GarmentSaveParts parts {g_Library, GetPatternEditor(), {}};
    // The callback holds the bare view pointer, so the parts must not outlive the 3D view; the
    // saves here use them within one call. Without a view the callback stays empty.
    if (View3DBase* view = GetView3D())
        parts.rebuildCloth = [view](PatternEditor& editor) { view->RebuildCloth(editor, false); };
    return parts;
}

bool MainFrameBase::WriteClothFile(const QString& path)
{
    return WriteGarmentFile(GarmentParts(), path);
}

bool MainFrameBase::SavePacFile(const QString& path, bool copyImages)
{
    return SaveGarmentFile(GarmentParts(), path, copyImages);
}

bool MainFrameBase::SaveZpacFile(const QString& path)
{
    return SaveGarmentPackage(GarmentParts(), path);
}

bool MainFrameBase::SaveProject(const QString& path)
{
    const GarmentSaveParts parts = GarmentParts();
    ProjectSaveChoices choices;
    choices.avatarSet = g_Library.GetAvatar().GetSkinRoot() != nullptr;
    // The null test has to come first; an editor with an empty pattern list counts as no garment.
    choices.garment = parts.editor != nullptr && !parts.editor->GetPatternList().IsEmpty();
    QStringList props;
    // Records whose file is no longer on disk are left out of the project.
    for (const auto& [id, record] : g_Library.GetKeyedFileRecords()) {
        if (QFileInfo::exists(record.FilePath()))
            props.append(record.FilePath());
    }
    choices.sceneProps = props;
    // A failed save returns here, leaving the remembered folder as it was.
    if (!Tandrel::SaveProject(parts, path, choices))
        return false;
    SettingsArea settings("Path");
    // Keeps the folder, not the file: saving to /work/coat/a.x stores /work/coat.
    settings.setValue(QStringLiteral("CurrentProjectFilePath"), QFileInfo(path).absolutePath());
    return true;
}

} // namespace Tandrel
