// A folder holding one small picture ("seed.png") for the readers of
// records that name image files (made once per process), and textures
// showing it for the writers of their seeds.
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
