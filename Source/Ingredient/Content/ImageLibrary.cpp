#include "Ingredient/Content/ImageLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Tandrel {

namespace {

// The first of name, name_1, name_2, ... (before the suffix) that no file in
// the folder has.
QString UnusedPathIn(const QDir& folder, const QString& fileName)
{
    QString candidate = folder.absoluteFilePath(fileName);
    if (!QFileInfo::exists(candidate))
        return candidate;
    const QFileInfo info(fileName);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 1;; ++n) {
        candidate = folder.absoluteFilePath(base + QLatin1Char('_') + QString::number(n) + suffix);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

} // namespace

int ImageLibrary::FindOrLoad(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return -1;
    // File names on Linux are case-sensitive: only the exact path is the
    // same file.
    const QString absolutePath = info.absoluteFilePath();
    const QDateTime modified = info.lastModified();
    for (int i = 0; i < Count(); ++i) {
        const Image* image = (*this)[static_cast<std::size_t>(i)];
        if (image->GetPath() == absolutePath && image->GetModificationTime() == modified)
            return i;
    }
    Image* image = new Image;
    if (!image->Load(absolutePath)) {
        delete image;
        return -1;
    }
    PushBack(image);
    return Count() - 1;
}

void ImageLibrary::ReloadChanged()
{
    for (Image* image : *this) {
        const QFileInfo info(image->GetPath());
        if (!info.exists() || info.lastModified() == image->GetModificationTime())
            continue;
        const QString path = image->GetPath();
        image->Release();
        image->Load(path);
    }
}

bool ImageLibrary::CopyImageFilesTo(const QString& folder, const std::vector<Image*>& images)
{
    const QDir target(folder);
    if (!target.exists() && !QDir().mkpath(folder))
        return false;
    bool allCopied = true;
    for (Image* image : images) {
        const QFileInfo source(image->GetPath());
        if (!source.exists())
            continue;
        // Already in the folder (an earlier save there): nothing to copy.
        if (source.canonicalPath() == target.canonicalPath())
            continue;
        const QString copyPath = UnusedPathIn(target, source.fileName());
        if (!QFile::copy(source.absoluteFilePath(), copyPath)) {
            allCopied = false;
            continue;
        }
        image->SetFilePath(copyPath);
    }
    return allCopied;
}

} // namespace Tandrel
