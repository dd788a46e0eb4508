// The garment open on the scene root's parts; SceneGraph::LoadGarment calls
// it.
#pragma once

#include "Common/Compression.h"
#include "Files/Garment/GarmentFile.h"
#include "Files/StagingFolder.h"

#include <QString>
#include <QStringList>

#include <cstdio>

namespace Tandrel {

class PatternEditor;
struct SceneParts;

// A garment file (binary or gzip text) or package opened and read through
// before anything changes: a package is unpacked into a folder of its own,
// the version and header are read and every record is read once into a
// scratch editor. What is left unapplied goes with the object.
class GarmentRead {
public:
    explicit GarmentRead(const QString& path);
    GarmentRead(const GarmentRead&) = delete;
    GarmentRead& operator=(const GarmentRead&) = delete;
    ~GarmentRead();

    // The file reads whole.
    bool IsRead() const { return m_File != nullptr && m_Refusal == nullptr; }
    // Why it is refused (untranslated): damaged or written by a newer
    // program. Null when it reads, and for a file that is not there.
    const char* Refusal() const { return m_Refusal; }
    // False when the folder to unpack into could not be made: nothing was
    // read.
    bool HasFolder() const { return m_Folder.IsValid(); }

private:
    friend bool ApplyGarment(const SceneParts& parts, GarmentRead& garment, const QString& path, PatternEditor* editor,
        bool merge, QString& clothId, bool loadPose, int poseMode, const QString& posePath);
    bool IsTextForm() const { return m_Kind == GarmentFileGzip; }

    StagingFolder m_Folder;
    QString m_TempPath;
    int m_Kind = GarmentFilePlain;
    QStringList m_Members;
    // The garment file as read (a package's unpacked member) and a
    // package's pose.
    QString m_ReadPath;
    QString m_PosePath;
    FILE* m_File = nullptr;
    GarmentFile::Header m_Header;
    const char* m_Refusal = nullptr;
};

// A garment file or package into the editor and the 3D scene, in place of
// the current garment or merged into it. A newer, corrupted or damaged file
// is refused with a message before anything changes (false; also for a
// file that is not there). With loadPose the pose of a package, or for a
// plain file the pose file at posePath, is applied last, after the re-size
// to the garment's body.
bool OpenGarment(const SceneParts& parts, const QString& path, PatternEditor* editor, bool merge, QString& clothId,
    bool loadPose, int poseMode, const QString& posePath = QString());
// OpenGarment of a garment read already; path is the file it was read
// from, as the garment record is to name it. False, changing nothing, for
// a garment that did not read.
bool ApplyGarment(const SceneParts& parts, GarmentRead& garment, const QString& path, PatternEditor* editor, bool merge,
    QString& clothId, bool loadPose, int poseMode, const QString& posePath = QString());

} // namespace Tandrel
