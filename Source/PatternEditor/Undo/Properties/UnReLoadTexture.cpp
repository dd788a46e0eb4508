/*
 * Assigns textures to shapes from two lists that run parallel to the shape list, one for each side
 * of the edit. The constructor reads the new textures off the shapes, so it must run after the
 * edit. Undo and redo only choose which list to assign, and neither list changes after
 * construction.
 */
#include "PatternEditor/Undo/Properties/UnReLoadTexture.h"

#include "Common/ErrorReport.h"
#include "Ingredient/Content/Texture.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Shapes/TextureShape2D.h"
#include "PatternEditor/Undo/UndoRefresh.h"

namespace Tandrel {

UnReLoadTexture::UnReLoadTexture(
    PatternEditor* editor, const std::vector<TextureShape2D*>& shapes, const std::vector<Texture*>& oldTextures)
    : m_Shapes(shapes)
    , m_OldTextures(oldTextures)
{
    // A shape with no old texture given gets null, which undo then assigns.
    m_OldTextures.resize(m_Shapes.size(), nullptr);
    for (TextureShape2D* shape : m_Shapes) {
        Texture* texture = shape->GetTexture();
        if (texture)
            texture->AddReference();
        // Null is stored as well, or later textures would slip to the wrong shape.
        m_NewTextures.push_back(texture);
    }
    ShowInSceneTree(editor, m_Shapes.empty() ? nullptr : m_Shapes.front());
}

UnReLoadTexture::~UnReLoadTexture()
{
    // The old textures stay with whoever holds them; the scene root
    // collects the new ones that nothing else holds.
    for (Texture* texture : m_OldTextures) {
        if (!texture)
            continue;
        // The record's own reference must still be counted here.
        TD_CHECK(texture->GetReferenceCount() > 0);
        texture->ReleaseReference();
    }
    for (Texture* texture : m_NewTextures)
        g_Library.ReleaseTexture(texture);
}

void UnReLoadTexture::Undo(PatternEditor* editor)
{
    Assign(editor, m_OldTextures);
}

void UnReLoadTexture::Redo(PatternEditor* editor)
{
    Assign(editor, m_NewTextures);
}

void UnReLoadTexture::Assign(PatternEditor* editor, const std::vector<Texture*>& textures)
{
    for (std::size_t i = 0; i < m_Shapes.size(); ++i)
        m_Shapes[i]->AssignTexture(textures[i]);
    ShowInSceneTree(editor, m_Shapes.empty() ? nullptr : m_Shapes.front());
}

} // namespace Tandrel
