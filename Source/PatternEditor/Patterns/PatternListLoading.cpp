// Patterns created in bulk: the pattern list of a garment file and the
// patterns of a parsed XML garment document.
#include "PatternEditor/Patterns/PatternList.h"

#include "Common/ErrorReport.h"
#include "PatternEditor/Geometry/ListRecordReader.h"
#include "PatternEditor/Patterns/PacxRecords.h"

#include <QCoreApplication>

#include <memory>

namespace Tandrel {

namespace {

constexpr std::uint32_t FIRST_BINARY_VERSION = 50;
// Up to this version texture placements are stored relative to the image
// rather than the shape's box.
constexpr std::uint32_t LAST_IMAGE_FRAME_PLACEMENT_VERSION = 57;
// Lower bounds of one pattern record, far below any real one: the fabric
// values alone are longer.
constexpr std::int64_t MIN_BINARY_PATTERN_SIZE = 64;
constexpr std::int64_t MIN_TEXT_PATTERN_SIZE = 32;

void ConvertImageFramePlacement(TextureShape2D& shape)
{
    shape.ResetTexturePosition();
    shape.CompensateTextureAngle();
}

} // namespace

bool PatternList::Read(FILE* file, std::uint32_t version, PatternEditor* editor, const char* garmentPath, bool mergingIntoCloth,
    std::int32_t baseIndex)
{
    const bool binary = version >= FIRST_BINARY_VERSION;
    const std::size_t first = Size();
    const bool ok = ReadListRecord(
        file, binary, "PatternCount:", "Pattern[", binary ? MIN_BINARY_PATTERN_SIZE : MIN_TEXT_PATTERN_SIZE, [&]() {
            auto pattern = std::make_unique<Pattern>();
            if (!pattern->Read(file, version, editor, garmentPath, mergingIntoCloth, baseIndex))
                return false;
            Add(pattern.release(), editor);
            return true;
        });
    if (!ok || version > LAST_IMAGE_FRAME_PLACEMENT_VERSION)
        return ok;
    // Only the patterns of this file: patterns already in the list were
    // converted when they were read.
    for (std::size_t i = first; i < Size(); ++i) {
        Pattern& pattern = *(*this)[i];
        ConvertImageFramePlacement(pattern);
        for (PrintTexture* print : pattern.GetPrintTextures()) {
            ConvertImageFramePlacement(*print);
            print->UpdateTextureCoordinates();
        }
    }
    return true;
}

void PatternList::BuildFromPacX(const std::vector<PacxPattern>& patterns, PatternEditor* editor, float version)
{
    for (const PacxPattern& record : patterns) {
        for (const PacxInstance& instance : record.instances) {
            auto pattern = std::make_unique<Pattern>();
            const bool built = pattern->BuildFromRecords(record, instance, editor, version);
            if (built && pattern->Validate(true)) {
                Add(pattern.release(), editor);
                continue;
            }
            pattern.reset();
            ShowMessage(QCoreApplication::translate(
                            "PatternList", "Failed to load - Invalid Shape. Pattern/InternalShape GID = ")
                + QString::number(instance.gid) + QStringLiteral(" Pattern Name : ") + instance.patternName);
        }
    }
}

} // namespace Tandrel
