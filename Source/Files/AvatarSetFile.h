// The avatar file (".avt"): a zip archive whose first member is the avatar
// set descriptor (".acs"), a line of eleven "|^^|"-terminated records naming
// the other members (the avatar model with its textures, the hair, the two
// shoes with their accessory maps, the size, pose and arrangement files) and
// carrying the model's import settings and the skin's collision values.
// Saving packs the current scene's avatar; loading is SceneGraph's
// LoadAvatarFile, which reads the descriptor through ReadAvatarSet.
#pragma once

#include "Common/ZipArchive.h"
#include "Ingredient/Scene/ModelParameters.h"

#include <QByteArray>
#include <QString>

namespace Tandrel {

// The descriptor's content. Every name is a bare file name or "NULL".
struct AvatarSet {
    // The longest name a record may carry, in bytes of the stored text.
    static constexpr int kNameLimit = 2047;

    QString model = QStringLiteral("NULL");
    ModelParameters parameters;
    // Skin offset (mm), static and kinetic friction; set only when read.
    bool hasProperties = false;
    float skinOffset = 0.0f;
    float staticFriction = 0.0f;
    float kineticFriction = 0.0f;
    QString size = QStringLiteral("NULL");
    QString pose = QStringLiteral("NULL");
    QString arrangementBV = QStringLiteral("NULL");
    QString arrangementPoint = QStringLiteral("NULL");
    QString hair = QStringLiteral("NULL");
    QString leftShoe = QStringLiteral("NULL");
    QString rightShoe = QStringLiteral("NULL");
};

enum class AvatarSetRead {
    Read,
    // The "ModelParameter" record is missing or holds a non-finite scale or
    // an axis outside 0..2: nothing can be loaded with it.
    NoModelParameter,
    // A name is longer than kNameLimit bytes.
    NameTooLong,
};

// The eleven records in their fixed order, floats with six decimals.
QByteArray WriteAvatarSet(const AvatarSet& set);
// Reads the records strictly in order, each where the one before it
// stopped, as the program's sequence of scanf reads does: a record that is
// not there (a set without its "Property" record) leaves its value unset,
// the skin values unread (hasProperties false) and the names "NULL", and
// the records after it are still read. A name ends at the first '|' or '^';
// when the record's end does not follow it, no later record can be read.
// Only the model and its parameters are required.
AvatarSetRead ReadAvatarSet(const QByteArray& text, AvatarSet& set);
// The message a refused read is reported with (untranslated); null for a
// set that was read.
const char* AvatarSetRefusal(AvatarSetRead read);

// Writes the avatar set of the scene for a ".ZPrj" path (the archive is the
// project's name with "__.avt" in place of ".ZPrj") or an ".avt" path (the
// archive is the path itself) and returns the archive's path; empty when
// nothing was written: another suffix, or "Failed to save AVT file" with
// the file that could not be written or the member that is missing (the
// model, hair, shoes and their maps are never left out). The model's
// pictures and MTL file that cannot be read are left out and named. Files
// of one name from different folders are stored under names of their own
// (ArchiveMemberNames), and a name the descriptor cannot carry ('|', '^')
// under one with "_" there: the descriptor names each file by its member, a
// shoe's map and an OBJ model's MTL file take the member name of their file
// with their own suffix, and a model or accessory document that names a
// picture stored under another name is packed as a copy naming that one,
// so that the set reopens with each file as it was saved. The
// archive replaces an old one only once it is complete; the descriptor and
// the size, pose and arrangement files are made in a private working
// folder and gone afterwards. Sets the avatar set record to path. With
// member the messages go to its report instead of a box.
QString SaveAvatarSetFile(const QString& path, MemberSaveReport* member = nullptr);

} // namespace Tandrel
