// The pose file (".pos") as text: the version 1.4 form the program writes
// (base and current pose with parent links, "|^^|" after every record) and
// the older forms 1.0 to 1.2 it still reads (one name and one matrix line
// per joint). Only the text and its records; the avatar applies them.
// Numbers are written and read with '.' whatever the locale.
#pragma once

#include "Common/Vector.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace Tandrel {

// One node of a stored pose: local matrix column-major, translation in mm.
struct PoseRecord {
    int parentId = 0;
    int id = 0;
    QString name;
    mat4 local = mat4::Identity();
};

struct PoseFile {
    // Ten times the major plus the minor version: 10 to 12 old form, 14
    // and above the current form; 13 is refused.
    int version = 14;
    // Old form: the joints to apply, already brought to the current
    // conventions (translations in mm, finger joints of 1.0 and 1.1 left
    // out, their names given the "-node" ending). Current form: the
    // current pose.
    std::vector<PoseRecord> current;
    // Current form: the base pose; its ids are those of the current pose.
    std::vector<PoseRecord> base;
    std::vector<int> rootIds;
    std::vector<int> pelvisIds;

    enum ReadResult {
        ReadOk = 0,
        ReadInvalidVersion, // 1.3 or a version line that cannot be read
        ReadDamaged, // a count, name or number the text does not hold
        ReadUnopened, // no file, or one far larger than a pose file
    };
    // Reads the whole text; on failure the record is left as it was.
    static ReadResult Read(const QByteArray& text, PoseFile& pose);
    // Read of the file at path.
    static ReadResult ReadFile(const QString& path, PoseFile& pose);
    // The version 1.4 text of the base and current records (of equal
    // length), the model root ids and the root joint ids.
    static QByteArray Write(const std::vector<PoseRecord>& base, const std::vector<PoseRecord>& current,
        const std::vector<int>& rootIds, const std::vector<int>& pelvisIds);

    // Names of a pose record end at the first of these, and are at most
    // this long.
    static constexpr int MaxNameBytes = 2047;
    // Far more joints than any skeleton has; the pose tree is walked
    // recursively, so a deeper one is refused.
    static constexpr int MaxJoints = 10000;
};

} // namespace Tandrel
