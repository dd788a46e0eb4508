// A plain 2D shape inside a pattern that shows one texture of the scene
// root's texture list, drawn by the texture-shape tool. Owned by its
// pattern's texture-shape owner list; the shape holds one reference of its
// texture.
#pragma once

#include "PatternEditor/Shapes/Shape2D.h"

#include <QString>

#include <functional>
#include <vector>

namespace Tandrel {

class Texture;

// The scene root's texture library as texture shapes use it. Without the
// load hook a texture is loaded on its own and belongs to the shape, which
// deletes it with its last reference.
struct TextureShapeLibraryHooks {
    std::function<Texture*(const QString& path, const QString& name)> loadTexture;
    std::function<void(Texture*)> releaseTexture;
};

class TextureShape : public Shape2D {
public:
    static constexpr int ELEMENT_TYPE = 24;
    // Relative to the program's folder.
    static const char* const DEFAULT_TEXTURE_PATH;

    // A polygon (re-centred under the parent, not a hole) with the default
    // texture; without the image the texture stays null.
    TextureShape(const std::vector<vec2>& positions, Shape2D* parent, PatternEditor* editor, bool closed);
    // The outline only: the copy takes no texture.
    TextureShape(const TextureShape& source, bool mirror, const vec2& offset);
    TextureShape& operator=(const TextureShape&) = delete;
    ~TextureShape() override;

    static void SetLibraryHooks(TextureShapeLibraryHooks hooks);
    static const TextureShapeLibraryHooks& GetLibraryHooks();

    Texture* GetTexture() const { return m_Texture; }

private:
    void LoadDefaultTexture();

    Texture* m_Texture = nullptr; // counted
    bool m_OwnsTexture = false;
};

} // namespace Tandrel
