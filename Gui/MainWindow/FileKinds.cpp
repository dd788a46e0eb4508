#include "MainWindow/FileKinds.h"

#include "Common/Paths.h"
#include "Common/TDFileInfo.h"

#include <QDir>

namespace Tandrel {

namespace {

struct KindRow {
    int kind;
    const char* key;
    const char* filter;
};

// clang-format off
const KindRow kOpenRows[] = {
    {FileKindGarment, "CurrentPacFilePath", "Garment File (*.pac *.zpac *.png)"},
    {FileKindMotion, "CurrentMotionFilePath", "Motion File (*.mtn)"},
    {FileKindPose, "CurrentPoseFilePath", "Pose File (*.pos)"},
    {FileKindAvatar, "CurrentAvatarFilePath", "Body File (*.dae *.obj *.stl *.avt)"},
    {FileKindEnvironment, "CurrentEnvironmentFilePath", "Environment File (*.dae *.obj *.stl)"},
    {FileKindMorphTarget, "CurrentMorphTargetFilePath", "Morph Target File (*.obj *.stl)"},
    {FileKindCollada, "CurrentColladaFilePath", "Collada File (*.dae)"},
    {FileKindAnimation, "CurrentAnimationFilePath", "Animation File (*.anm)"},
    {FileKindArrangementSurfaces, "CurrentBoardFilePath", "Arrangement Bounding Volume File (*.pan)"},
    {FileKindArrangementPoints, "CurrentPlacementFilePath", "Arrangement Point File (*.arr)"},
    {FileKindObj, "CurrentOBJFilePath", "OBJ File (*.obj)"},
    {FileKindStl, "CurrentSTLFilePath", "STL File (*.stl)"},
    {FileKindDxf, "CurrentDxfFilePath", "DXF File (*.dxf *.aam *.aama)"},
    {FileKindPartnerPattern, "CurrentDxfFilePath", "NUBRA File (*.amx)"},
    {FileKindBvh, "CurrentBVHFilePath", "BVH File (*.bvh)"},
    {FileKindBackgroundImage, "LastImageFilePath",
        "Image File (*.jpg *.jpeg *.png *.bmp *.wbmp *.psd *.ico *.tga *.tif *.tiff *.gif *.mng *.jng *.dds *.hdr "
        "*.koa *.lbm *.iff *.pbm *.pcd *.pcx *.pgm *.ppm *.ras *.cut *.xmb *.xpm *.sgi *.g3 *.exr *j2k *.jp2 *.pfm "
        "*.pict)"},
    {FileKindMayaCacheImport, "CurrentMayaCacheFilePath", "Maya Cache File (*.mc)"},
    {FileKindPointCache, "CurrentPointCacheFilePath", "Point Cache File (*.pc2)"},
    {FileKindMddCache, "CurrentMddCacheFilePath", "MDD Cache File (*.mdd)"},
    {FileKindProject, "CurrentProjectFilePath", "Project File (*.ZPrj)"},
    {FileKindXmlGarment, "CurrentPacxFilePath", "PACX File (*.pacx)"},
    {FileKindTextileCoordination, "CurrentTCOFilePath", "TCO File (*.tco)"},
};

const KindRow kSaveRows[] = {
    {FileKindGarment, "CurrentPacFilePath", "Garment File (*.pac *.png)"},
    {FileKindMotion, "CurrentMotionFilePath", "Motion File (*.mtn)"},
    {FileKindPose, "CurrentPoseFilePath", "Pose File (*.pos)"},
    {FileKindAvatar, "CurrentAvatarFilePath", "AVT File (*.avt)"},
    {FileKindAnimation, "CurrentAnimationFilePath", "Animation File (*.anm)"},
    {FileKindArrangementSurfaces, "CurrentBoardFilePath", "Arrangement Bounding Volume File (*.pan)"},
    {FileKindArrangementPoints, "CurrentPlacementFilePath", "Arrangement Point File (*.arr)"},
    {FileKindObj, "CurrentOBJFilePath", "OBJ File (*.obj)"},
    {FileKindDxf, "CurrentDxfFilePath", "DXF File (*.dxf)"},
    {FileKindScreenCapture, "CurrentScreenCaptureFilePath", "PNG File (*.png)"},
    {FileKindObjSequence, "CurrentOBJAnimationFilePath", "OBJ File (*.obj)"},
    {FileKindMayaCache2009, "CurrentMayaCacheFilePath", "Maya Cache File (*.mc)"},
    {FileKindMayaCache2010, "CurrentMayaCacheFilePath", "Maya Cache File (*.mc)"},
    {FileKindPointCache, "CurrentPointCacheFilePath", "Point Cache 2 File (*.pc2)"},
    {FileKindMddCache, "CurrentMDDFilePath", "MDD File (*.mdd)"},
    {FileKindProject, "CurrentProjectFilePath", "Project File (*.ZPrj)"},
    {FileKindGarmentWithTextures, "CurrentPacFilePath", "Garment File (*.pac *.png)"},
    {FileKindZippedGarment, "CurrentPacFilePath", "Garment File (*.zpac *.png)"},
    {FileKindXmlGarment, "CurrentPacxFilePath", "PACX File (*.pacx)"},
    {FileKindTextileCoordination, "CurrentTCOFilePath", "TCO File (*.tco)"},
};
// clang-format on

template <std::size_t N> FileKindSide FindSide(const KindRow (&rows)[N], int kind)
{
    for (const KindRow& row : rows) {
        if (row.kind == kind)
            return {QLatin1String(row.key), QLatin1String(row.filter)};
    }
    return {};
}

} // namespace

FileKindSide OpenSideOfKind(int kind)
{
    if (kind == FileKindMayaCache2009 || kind == FileKindMayaCache2010)
        kind = FileKindMayaCacheImport;
    return FindSide(kOpenRows, kind);
}

QString DefaultOpenFolder(int kind)
{
    switch (kind) {
    // The program's motions, beside the program whatever the working folder.
    case FileKindMotion:
    case FileKindBvh:
        return GetApplicationDirPath() + QStringLiteral("Model/Avatar/Motion/");
    case FileKindPose:
        return QStringLiteral("Model/Avatar/Pose");
    case FileKindAvatar:
        return QStringLiteral("Model/Avatar");
    case FileKindXmlGarment:
        return QDir::currentPath();
    default:
        return GetApplicationDirPath();
    }
}

FileKindSide SaveSideOfKind(int kind)
{
    return FindSide(kSaveRows, kind);
}

bool CanSaveGarmentOver(const TDFileInfo& record)
{
    const QString& path = record.FilePath();
    const bool binaryForm = path.endsWith(QLatin1String(".pac"), Qt::CaseInsensitive)
        || path.endsWith(QLatin1String(".zpac"), Qt::CaseInsensitive);
    return binaryForm && IsGarmentFileOutsideTemp(record);
}

int GarmentKindOfSaveChoice(int id)
{
    return id == 0 ? FileKindGarment : id == 1 ? FileKindGarmentWithTextures : FileKindZippedGarment;
}

} // namespace Tandrel
