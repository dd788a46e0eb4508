// The zip archives of garment packages, projects and avatar sets: packing a
// list of files under their bare names or under names that keep files of
// one name apart, and unpacking an archive beside itself or into the
// program's temporary folder. The unpacked files belong to the caller, who
// deletes them when done.
#pragma once

#include <QString>
#include <QStringList>

namespace Tandrel {

// True when the file starts as a zip archive does, damaged or not; empty
// is set for an archive of no entries.
bool IsZipArchive(const QString& path, bool& empty);

// Writes every entry of the archive, in archive order, into the archive's
// folder or (toTempFolder) the temporary folder; unpacked receives the full
// path of every file written. Only the bare name of an entry is used, so
// nothing lands outside that folder; an entry whose name ends ".pac" is
// written as ".tmp", so that an unpacked garment never overwrites the
// garment file of the same name. An entry without a usable name is skipped,
// and an existing link is never written through. True when every entry was
// unpacked whole.
bool UnzipArchive(const QString& archive, QStringList& unpacked, bool toTempFolder);
// The same into the folder given (ending with a separator).
bool UnzipArchiveInto(const QString& archive, const QString& folder, QStringList& unpacked);

// The name with each of the characters made "_": how a member's name
// leaves out what its archive or the descriptor naming it cannot carry.
QString UnderscoredName(QString name, QStringView characters);

// The name each listed file takes in an archive that unpacks into one
// folder, in list order. Each file asks for the name wanted gives it (in
// list order; none or empty: its bare name) with each '/' and '\' made
// "_" (an unpacking takes either for the end of a folder and would keep
// only what follows), and the first to ask for a name keeps it. A later
// one that would be stored as an earlier one of that name shares that
// one's name (and so one member): it has that one's bytes and a companion
// stored as that one's, or none as that one. Any other takes the name with
// "-2", "-3", ... before its last suffix, the first that no listed file
// asks for ("look.png", "look-2.png"; ".obj", "-2.obj").
// companions (in list order; empty for none) gives a file the file that
// its reader finds by its name with another suffix (an OBJ's MTL file, an
// accessory's map): that name (ArchiveCompanionName) goes with the file's,
// listed or not. A companion listed after its file takes it, whatever it
// asks for; one not listed leaves it to no other file, so that the reader
// finds nothing there, as at the save. Companions are stored alike when
// both have one suffix and are listed with the same bytes, or neither is
// listed. Names are compared without regard to case, as the file system an
// archive is unpacked on may compare them. A file that cannot be read (or
// is not written yet) shares no name.
QStringList ArchiveMemberNames(
    const QStringList& files, const QStringList& wanted = {}, const QStringList& companions = {});
// The name the companion takes beside a file of that name: the name with
// its last suffix replaced by the companion's ("chair-2.obj" and
// "chair.mtl" give "chair-2.mtl").
QString ArchiveCompanionName(const QString& name, const QString& companion);

// Creates the archive with one deflated entry per listed file, in list order,
// named by names (the name of each file, in list order: files listed under
// one name are one member, the first that can be read, and fail the archive
// when their bytes differ, as one of them would be lost) or without names by
// the bare file name, and dated with the file's last-modified time (no
// later than SOURCE_DATE_EPOCH, seconds since 1970 in UTC, when that
// variable is set, so that a build can make the same bytes again); a file
// that cannot be opened is left out, and named in leftOut when given,
// unless it is one of required, the members the archive cannot do without:
// then the archive fails and missing (when given) receives that member's
// path. False when the archive cannot be created or a read or write fails.
bool ZipFiles(const QString& archive, const QStringList& files, const QStringList& required = {},
    QString* missing = nullptr, QStringList* leftOut = nullptr, const QStringList& names = {});
// ZipFiles into a new file beside the archive, renamed over it only when
// the whole archive was written; otherwise the old archive stays. A listed
// file that is the archive itself is left out.
bool ZipFilesInPlace(const QString& archive, const QStringList& files, const QStringList& required = {},
    QString* missing = nullptr, QStringList* leftOut = nullptr, const QStringList& names = {});
// A save's failure message, followed, when a required member was missing,
// by a line naming it.
QString SaveFailureText(const QString& failure, const QString& missing);
// A save's failure message, followed by a line naming the file that could
// not be written.
QString WriteFailureText(const QString& failure, const QString& unwritten);

// What a save made as a member of a larger one (the avatar set and the
// garment package of a project) hands to that save instead of showing it:
// why it failed, and the files it left out.
struct MemberSaveReport {
    QString failure;
    QStringList leftOut;
};
// The failure goes to the member's report, or without one into a box of
// the type (MessageBoxType).
void ReportSaveFailure(MemberSaveReport* member, const QString& text, int type);
// A save that succeeded without the files in leftOut: added to the
// member's report, or without one said in one box naming each; nothing
// when there are none.
void ReportLeftOut(MemberSaveReport* member, const QStringList& leftOut);

} // namespace Tandrel
