// The top level of the garment file (".pac") and of its zipped package
// (".zpac"): the version and the header fields before the pattern list, the
// text form's header line, the members of a package, and the check that a
// garment's records read whole before a loader changes anything. The
// records themselves belong to the pattern, seam and cloth classes.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>

namespace Tandrel {

// The program-wide cloth id: written into every garment file, replaced by
// the file's value when a garment loads without merging.
extern QString ClothId;

namespace GarmentFile {

constexpr std::uint32_t CurrentVersion = 75;
// Up to this version the file is gzip-compressed text.
constexpr std::uint32_t LastTextVersion = 49;
constexpr std::uint32_t FirstClothIdVersion = 61;
constexpr std::uint32_t FirstSaveFormatVersion = 63;
constexpr std::uint32_t FirstMeasurementVersion = 65;
// Below this the loader warns and builds no thick-cloth border.
constexpr std::uint32_t FirstThickBorderVersion = 43;
// At or below these the loader brings the cloth up to date.
constexpr std::uint32_t LastVersionWithoutBendingRest = 67;
constexpr std::uint32_t LastVersionWithoutBendingScales = 37;
constexpr std::uint32_t LastVersionWithoutLineEdges = 34;
constexpr std::uint32_t LastVersionWithoutInternalLineEdges = 33;

// m_GarmentSaveFormat values.
enum SaveFormat { SaveFormatPlain = 0, SaveFormatWithImages = 1, SaveFormatPackage = 3 };

// The header line of the text form, before its "%d\n".
constexpr const char* TextHeader = "Tandrel Pattern and Cloth File Format ";
// The line between the seam-line pairs and the cloth state of the text form.
constexpr const char* TextClothLine = "DeforZelm";

// What the file holds before its pattern list.
struct Header {
    std::uint32_t version = 0;
    std::int32_t saveFormat = SaveFormatPlain; // from version 63, else 0
    QString clothId; // from version 61, else empty
};

// The version: the header line of the text form, or the uint32 that opens
// the binary form. False when neither is there.
bool ReadVersion(FILE* file, bool textForm, std::uint32_t& version);
// The fields after the version that it carries; false when the file ends
// inside them.
bool ReadHeaderFields(FILE* file, Header& header);
// Version 75, the save format and the cloth id.
bool WriteHeader(FILE* file, std::int32_t saveFormat, const QString& clothId);
// Reads past the text form's "DeforZelm" line; false when it is not next.
bool SkipTextClothLine(FILE* file);

// Whether the pattern list, the seam-line pairs and the cloth record at the
// file's position read whole and fit each other (read into a scratch editor
// that is released again); the file is left where it was. path is the
// garment's own, against which texture records look for their images.
bool IsReadableBody(FILE* file, std::uint32_t version, const QString& path);

// The suffixes by which a package's reader knows its own unpacked members:
// the garment (stored as ".pac", unpacked as ".tmp") and the pose.
constexpr const char* PackageGarmentSuffix = ".tmp";
constexpr const char* PackagePoseSuffix = ".pos";

// The last unpacked member whose name ends with the suffix
// (PackageGarmentSuffix, PackagePoseSuffix), in any case; empty when there
// is none.
QString FindPackageMember(const QStringList& members, const QString& suffix);
// The name a picture asks for in a package: its own, unless the reader
// would take the member for the garment or the pose (a name ending ".pac",
// ".tmp" or ".pos", in any case): then the dot of that suffix becomes a
// dash ("look.tmp" asks for "look-tmp").
QString PackagePictureName(const QString& name);

} // namespace GarmentFile

} // namespace Tandrel
