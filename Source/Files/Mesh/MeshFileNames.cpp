/*
 * Builds the names of sibling files from a path: one with another suffix, or one numbered per
 * frame.
 */
#include "Files/Mesh/MeshFileNames.h"

#include "Common/Paths.h"

#include <QFileInfo>

#include <algorithm>

namespace Tandrel {

namespace {

constexpr int kSequenceDigits = 7;
constexpr qsizetype kSequenceTail = 4;

} // namespace

QString CompanionPath(const QString& path, const QString& suffix)
{
    const QString oldSuffix = QFileInfo(path).suffix();
    // With suffix "mtl", "a.mtl" gives "a.mtl.mtl" and "a" gives "a.mtl".
    if (oldSuffix.isEmpty() || oldSuffix == suffix)
        return path + QLatin1Char('.') + suffix;
    return ReplaceSuffix(path, suffix);
}

QString SequenceFileName(const QString& path, uint64_t frame)
{
    // A path shorter than four characters is cut at 0, so the number goes in front.
    const qsizetype cut = std::max<qsizetype>(0, path.size() - kSequenceTail);
    return path.left(cut) + QLatin1Char('_')
        + QStringLiteral("%1").arg(static_cast<qulonglong>(frame + 1), kSequenceDigits, 10, QLatin1Char('0'))
        + path.mid(cut);
}

} // namespace Tandrel
