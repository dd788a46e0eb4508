/*
 * Loads a garment file into a scene and editor that live for one call, and zips garment and pose
 * bytes into a package by way of named files in the scratch folder.
 */
#include "GarmentLoading.h"

#include "FuzzTarget.h"

#include "Common/ZipArchive.h"
#include "GuiBase/SceneGraph.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"

#include <QFile>

namespace TandrelFuzz {

void LoadGarmentFile(const QString& path, bool loadPose)
{
    {
        // The inner block destroys the scene and the editor before the final sweep, which deletes
        // only assets that nothing references any more.
        Tandrel::SceneGraph scene;
        Tandrel::PatternEditor editor;
        QString clothId;
        scene.LoadGarment(path, &editor, false, clothId, loadPose, 0);
        Tandrel::g_Library.RemoveClothController(Tandrel::g_Library.GetClothController());
        // The patterns and pairs go with the load's undo record.
        editor.Clear();
    }
    Tandrel::g_Library.GetFileRecord(Tandrel::SceneFileGarment).SetFile(QStringLiteral("NULL"));
    Tandrel::g_Library.DeleteUnreferencedAssets();
}

std::string PackagedGarment(const std::string& garment, const std::string& pose)
{
    const QString folder = ScratchFolder();
    QFile file(folder + QStringLiteral("shirt.pac"));
    if (!file.open(QIODevice::WriteOnly) || file.write(garment.data(), qint64(garment.size())) != qint64(garment.size()))
        return {};
    // Closing flushes the buffered bytes; ZipFiles gets the file by name and would otherwise find
    // it incomplete.
    file.close();
    QFile poseFile(folder + QStringLiteral("shirt.pos"));
    if (!poseFile.open(QIODevice::WriteOnly) || poseFile.write(pose.data(), qint64(pose.size())) != qint64(pose.size()))
        return {};
    poseFile.close();
    const QString archive = folder + QStringLiteral("shirt.zpac");
    if (!Tandrel::ZipFiles(archive, {file.fileName(), poseFile.fileName()}))
        return {};
    return FileBytes(archive);
}

} // namespace TandrelFuzz
