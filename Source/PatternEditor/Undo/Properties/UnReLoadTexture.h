// The undo record of textures loaded onto patterns or print textures, or
// removed from them: per shape the texture before and after the edit (null
// for none). The record holds one reference on every texture it names for
// its whole life, so that undo and redo can always put either back.
#pragma once

#include "PatternEditor/Undo/UnReFunction.h"

#include <vector>

namespace Tandrel {

class Texture;
class TextureShape2D;

class UnReLoadTexture : public UnReFunction {
public:
    // After the edit. The caller has taken one reference on each non-null
    // old texture; the textures the shapes have now are referenced here.
    UnReLoadTexture(PatternEditor* editor, const std::vector<TextureShape2D*>& shapes,
        const std::vector<Texture*>& oldTextures);
    ~UnReLoadTexture() override;

    void Undo(PatternEditor* editor) override;
    void Redo(PatternEditor* editor) override;

    const std::vector<Texture*>& GetOldTextures() const { return m_OldTextures; }
    const std::vector<Texture*>& GetNewTextures() const { return m_NewTextures; }

private:
    void Assign(PatternEditor* editor, const std::vector<Texture*>& textures);

    std::vector<TextureShape2D*> m_Shapes;
    std::vector<Texture*> m_OldTextures;
    std::vector<Texture*> m_NewTextures;
};

} // namespace Tandrel
