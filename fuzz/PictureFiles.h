// A folder holding one small picture ("seed.png") for the readers of
// records that name image files (made once per process, by the first call,
// at ScratchFolder() + "pictures/"), and textures showing it for the writers
// of their seeds. A target whose inputs name it calls PictureFolder() before
// reading each input: its seeds are written by another process when fuzzing.
#pragma once

#include <QString>

#include <memory>

namespace Tandrel {
class Texture;
}

namespace TandrelFuzz {

QString PictureFolder();
std::unique_ptr<Tandrel::Texture> PictureTexture();

} // namespace TandrelFuzz
