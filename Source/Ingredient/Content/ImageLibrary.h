// The scene root's list of every image: textures find or load their
// pictures through it, the main window reloads pictures edited outside the
// program, and the garment saver copies the picture files next to a saved
// file. The scene root owns the library and the images in it; indices stay
// valid as long as nothing is removed.
#pragma once

#include "Ingredient/Scene/ElementVector.h"
#include "Ingredient/Content/Image.h"

#include <QString>

#include <vector>

namespace Tandrel {

class ImageLibrary : public ElementVector<Image*> {
public:
    explicit ImageLibrary(bool owns = true)
        : ElementVector<Image*>(owns)
    {
    }

    // Index of the image of the file at path, loading and appending it when
    // no listed image has that exact path and the file's current
    // modification time; -1 when the file is missing or cannot be loaded.
    int FindOrLoad(const QString& path);
    // Loads again, in place, every image whose file still exists and has
    // changed since it was loaded, so every texture using it shows the new
    // picture.
    void ReloadChanged();

    // Copies the images' files into the folder (made with its parents when
    // missing) and points each image at its copy. A copy never overwrites:
    // a name already taken by another file gets a numbered variant. An image
    // whose file is missing or whose copy failed keeps its path. False when
    // the folder cannot be made or a copy failed.
    static bool CopyImageFilesTo(const QString& folder, const std::vector<Image*>& images);
};

} // namespace Tandrel
