// The file families of the open and save dispatchers: the integer codes
// the commands pass, the "Path" settings key that remembers the folder of
// the last file of each family, the file dialog filters and the folders
// the open dialogs start in when nothing is remembered.
#pragma once

#include <QString>

namespace Tandrel {

class TDFileInfo;

enum FileKind : int {
    FileKindGarment = 0,
    FileKindMotion = 2,
    FileKindPose = 3,
    FileKindAvatar = 4,
    FileKindEnvironment = 5,
    FileKindMorphTarget = 6,
    FileKindCollada = 7,
    FileKindAnimation = 8,
    FileKindArrangementSurfaces = 9,
    FileKindArrangementPoints = 10,
    FileKindObj = 11,
    FileKindStl = 12,
    FileKindDxf = 13,
    FileKindPartnerPattern = 14,
    FileKindBvh = 15,
    FileKindScreenCapture = 16,
    FileKindBackgroundImage = 17,
    FileKindObjSequence = 18,
    FileKindMayaCache2009 = 19,
    FileKindMayaCache2010 = 20,
    FileKindMayaCacheImport = 21,
    FileKindPointCache = 22,
    FileKindMddCache = 23,
    FileKindProject = 24,
    FileKindGarmentWithTextures = 25,
    FileKindZippedGarment = 26,
    FileKindXmlGarment = 28,
    FileKindTextileCoordination = 29,
};

// The "Path" key of the folder of the last file of any family.
inline constexpr const char* kLastFilePathKey = "LastFilePath";

// A family's settings key and dialog filter on one side; empty when the
// side has none.
struct FileKindSide {
    QString key;
    QString filter;
};

// The open side: the kinds with an open filter (19 and 20 share 21's);
// other kinds give an empty side.
FileKindSide OpenSideOfKind(int kind);
// The folder an open dialog of a kind with an open side starts in when
// its key holds nothing.
QString DefaultOpenFolder(int kind);
// The save side; other kinds give an empty side.
FileKindSide SaveSideOfKind(int kind);
// The garment kind of an id of the save-format question: 0 the file alone,
// 1 with its texture folder, any other the zipped package.
int GarmentKindOfSaveChoice(int id);
// The garment has a file of its own that saving may write over: a ".pac"
// or ".zpac" outside the temporary folder, which closing the program
// deletes. An XML garment is never overwritten by the binary forms.
bool CanSaveGarmentOver(const TDFileInfo& record);

} // namespace Tandrel
