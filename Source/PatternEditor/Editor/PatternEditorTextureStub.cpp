// STAND-IN, TO BE REPLACED ON MERGE: least forms of the editor's texture
// operations that the pattern window calls (an image dropped on a shape,
// a print texture placed by the print-texture tool), until the editor's own
// texture operations arrive. Delete this file and its declaration block in
// PatternEditor.h when they do.
#include "PatternEditor/Editor/PatternEditor.h"

#include "Common/ErrorReport.h"
#include "Ingredient/Content/Camera.h"
#include "Ingredient/Content/Texture.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Shapes/PrintTexture.h"
#include "PatternEditor/Undo/Lists/HierarchyDeposit.h"
#include "PatternEditor/Undo/Lists/UnReChangePrintTextureList.h"
#include "PatternEditor/Undo/Properties/UnReLoadTexture.h"
#include "PatternEditor/Undo/UnReSelection.h"

#include <QCoreApplication>
#include <QFile>

namespace Tandrel {

namespace {

constexpr int PICK_LINES_AND_INSIDE = Shape2D::PICK_LINES | Shape2D::PICK_INSIDE;

// The pattern or print texture that a picked shape stands for: an inner
// shape stands for its pattern.
TextureShape2D* TextureShapeOf(PatternList& patterns, Shape2D* picked)
{
    if (!picked)
        return nullptr;
    for (Pattern* pattern : patterns) {
        if (picked == pattern)
            return pattern;
        for (Shape2D* inner : pattern->GetInternalShapes()) {
            if (picked == inner)
                return pattern;
        }
        for (PrintTexture* print : pattern->GetPrintTextures()) {
            if (picked == print)
                return print;
        }
    }
    return nullptr;
}

// Each shape gets a texture of its own from the image, with one undo
// record; false, with nothing changed, when the file cannot be read.
bool LoadTextureOnto(
    PatternEditor& editor, const std::vector<TextureShape2D*>& shapes, const QString& path, bool withUndo)
{
    if (shapes.empty() || !QFile(path).open(QIODevice::ReadOnly))
        return false;
    std::vector<Texture*> before;
    for (TextureShape2D* shape : shapes) {
        Texture* old = shape->GetTexture();
        if (old && withUndo)
            old->AddReference();
        before.push_back(old);
    }
    for (TextureShape2D* shape : shapes) {
        if (Texture* texture = g_Library.LoadTexture(path, QString()))
            shape->SetTexture(texture, 0);
    }
    if (withUndo)
        editor.PushUndo(new UnReLoadTexture(&editor, shapes, before));
    return true;
}

} // namespace

void PatternEditor::DropTextureAt(const QString& path, vec2 point)
{
    m_PickedShape = PickShape(this, point, PickPixels(), false, PICK_LINES_AND_INSIDE);
    TextureShape2D* target = TextureShapeOf(m_PatternList, m_PickedShape);
    if (!target) {
        ShowMessage(QCoreApplication::translate(
            "PatternEditor", "No selected shapes. Please pick a shape to load the texture."));
        return;
    }
    if (!target->IsSelected())
        target->SelectNode(false, true, true);
    std::vector<TextureShape2D*> shapes;
    target->CollectSelectedSiblings(shapes);
    LoadTextureOnto(*this, shapes, path, true);
}

void PatternEditor::PlacePrintTexture(Shape2D* shape, const QString& path, float width, float height)
{
    Pattern* pattern = shape ? FindParentPattern(shape) : nullptr;
    if (!pattern)
        return;
    const vec2 corner = m_ButtonDownPosition;
    auto* copy = new Pattern(*pattern, false, vec2(0.0f, 0.0f), Pattern::CopyKind::Full);
    auto* trial = new PrintTexture(this, copy, width, height, corner.x, corner.y);
    copy->AddChild(trial);
    copy->GetPrintTextures().PushBack(trial);
    const bool valid = copy->Validate(true);
    copy->RemoveChild(trial);
    copy->GetPrintTextures().Remove(trial);
    delete trial;
    delete copy;
    if (!valid)
        return;

    std::vector<ObjectSelectionState> selectionBefore = SaveSceneSelection();
    g_Library.DeselectAll();
    PrintTextureList printsBefore;
    for (PrintTexture* print : pattern->GetPrintTextures())
        printsBefore.PushBack(print);
    auto* print = new PrintTexture(this, pattern, width, height, corner.x, corner.y);
    PrintTextureList added;
    added.PushBack(print);
    auto* depositBefore = new HierarchyDeposit(this);
    pattern->GetPrintTextures().PushBack(print);
    pattern->AddChild(print);
    print->Select();
    auto* depositAfter = new HierarchyDeposit(this);
    PushUndo(new UnReChangePrintTextureList(this, depositBefore, depositAfter, pattern, printsBefore, added,
        std::move(selectionBefore), SaveSceneSelection()));
    LoadTextureOnto(*this, {print}, path, false);
}

} // namespace Tandrel
