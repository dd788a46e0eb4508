// Fabric images on patterns and print textures, new print textures and
// texture shapes, and the particle distance of patterns: the editor bodies
// of the texture commands of both views and of the property panel, each one
// undo record. A refused command changes neither the shapes nor the stack.
#include "PatternEditor/Editor/PatternEditor.h"

#include "Common/ErrorReport.h"
#include "Ingredient/Content/Texture.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Shapes/PrintTexture.h"
#include "PatternEditor/Shapes/TextureShape.h"
#include "PatternEditor/Undo/Lists/HierarchyDeposit.h"
#include "PatternEditor/Undo/Lists/ListExchange.h"
#include "PatternEditor/Undo/Lists/UnReChangePrintTextureList.h"
#include "PatternEditor/Undo/Properties/UnReAddTextureShape.h"
#include "PatternEditor/Undo/Properties/UnReChangeMeshResolution.h"
#include "PatternEditor/Undo/Properties/UnReLoadTexture.h"
#include "PatternEditor/Undo/UnReSelection.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace Tandrel {

namespace {

constexpr int PICK_LINES_AND_INSIDE = Shape2D::PICK_LINES | Shape2D::PICK_INSIDE;
// Particle distances below this (mm) are raised to it.
constexpr float MINIMUM_PARTICLE_DISTANCE = 1.0f;

QString Tr(const char* text)
{
    return QCoreApplication::translate("PatternEditor", text);
}

// A regular file that can be opened for reading. Devices, pipes and
// folders are never handed to the image reader.
bool IsReadableFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
}

// Lets go of the hold on each texture; one that nobody else took is freed.
void ReleaseAll(const std::vector<Texture*>& textures)
{
    for (Texture* texture : textures)
        g_Library.ReleaseTexture(texture);
}

// One reference more on every texture an undo record keeps from before.
void ReferenceAll(const std::vector<Texture*>& textures)
{
    for (Texture* texture : textures) {
        if (texture)
            texture->AddReference();
    }
}

} // namespace

bool PatternEditor::LoadTexture(const std::vector<TextureShape2D*>& shapes, const QString& path, bool withUndo)
{
    if (shapes.empty() || !IsReadableFile(path))
        return false;
    // Every texture is loaded before any shape changes, so that a file that
    // is no image leaves the shapes as they were. Each is held until its
    // shape has it: a shape that lets its old texture go makes the library
    // free every texture nobody references.
    std::vector<Texture*> loaded;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        Texture* texture = g_Library.LoadTexture(path, QString());
        if (!texture) {
            ReleaseAll(loaded);
            Tandrel::ShowMessage(Tr("The file is not an image that can be read: %1").arg(path));
            return false;
        }
        texture->AddReference();
        loaded.push_back(texture);
    }
    std::vector<Texture*> before;
    if (withUndo) {
        for (TextureShape2D* shape : shapes)
            before.push_back(shape->GetTexture());
        ReferenceAll(before);
    }
    for (std::size_t i = 0; i < shapes.size(); ++i)
        shapes[i]->SetTexture(loaded[i], 0);
    ReleaseAll(loaded);
    if (withUndo)
        PushUndo(new UnReLoadTexture(this, shapes, before));
    return true;
}

void PatternEditor::RemoveTextures(const std::vector<Pattern*>& patterns)
{
    if (patterns.empty())
        return;
    std::vector<TextureShape2D*> shapes;
    for (Pattern* pattern : patterns) {
        if (pattern->IsSelected())
            shapes.push_back(pattern);
        for (PrintTexture* print : pattern->GetPrintTextures()) {
            if (print->IsSelected())
                shapes.push_back(print);
        }
    }
    std::vector<Texture*> before;
    for (TextureShape2D* shape : shapes)
        before.push_back(shape->GetTexture());
    ReferenceAll(before);
    for (TextureShape2D* shape : shapes)
        shape->RemoveTexture();
    PushUndo(new UnReLoadTexture(this, shapes, before));
}

void PatternEditor::DeleteTexture()
{
    std::vector<Pattern*> patterns;
    for (Pattern* pattern : m_PatternList) {
        if (pattern->HasSelectedTexture())
            patterns.push_back(pattern);
    }
    if (!patterns.empty())
        RemoveTextures(patterns);
}

void PatternEditor::SetShapeTexture(TextureShape2D* shape, const QString& path)
{
    if (!shape)
        return;
    std::vector<TextureShape2D*> siblings;
    shape->CollectSelectedSiblings(siblings);
    LoadTexture(siblings, path, true);
}

void PatternEditor::DropTextureAt(const QString& path, vec2 point)
{
    m_PickedShape = PickShape(this, point, PickPixels(), false, PICK_LINES_AND_INSIDE);
    TextureShape2D* target = GetPickedTextureShape();
    if (!target) {
        Tandrel::ShowMessage(Tr("No selected shapes. Please pick a shape to load the texture."));
        return;
    }
    if (!target->IsSelected())
        target->SelectNode(false, true, true);
    SetShapeTexture(target, path);
}

TextureShape2D* PatternEditor::GetPickedTextureShape() const
{
    if (!m_PickedShape)
        return nullptr;
    for (Pattern* pattern : m_PatternList) {
        if (m_PickedShape == pattern || pattern->GetInternalShapes().Contains(m_PickedShape))
            return pattern;
        for (PrintTexture* print : pattern->GetPrintTextures()) {
            if (m_PickedShape == print)
                return print;
        }
    }
    return nullptr;
}

void PatternEditor::LoadPrintTextureImage(PrintTexture* print, const QString& path, bool withUndo)
{
    if (print)
        LoadTexture({print}, path, withUndo);
}

void PatternEditor::PlacePrintTexture(Shape2D* shape, const QString& path, float width, float height)
{
    Pattern* pattern = shape ? FindParentPattern(shape) : nullptr;
    if (!pattern)
        return;
    const vec2 corner = m_ButtonDownPosition;
    {
        auto trial = std::make_unique<Pattern>(*pattern, false, vec2(0.0f, 0.0f));
        auto print = std::make_unique<PrintTexture>(this, trial.get(), width, height, corner.x, corner.y);
        trial->AddChild(print.get());
        trial->GetPrintTextures().PushBack(print.get());
        const bool valid = trial->Validate(true);
        trial->RemoveChild(print.get());
        trial->GetPrintTextures().Remove(print.get());
        if (!valid)
            return;
    }
    auto* print = new PrintTexture(this, pattern, width, height, corner.x, corner.y);
    AddPrintTextureWithUndo(pattern, print);
    LoadPrintTextureImage(print, path, false);
}

void PatternEditor::AddPrintTextureWithUndo(Pattern* pattern, PrintTexture* print)
{
    std::vector<ObjectSelectionState> before = SaveSceneSelection();
    g_Library.DeselectAll();
    PrintTextureList printsBefore;
    AssignView(printsBefore, pattern->GetPrintTextures());
    PrintTextureList added;
    added.PushBack(print);
    auto* depositBefore = new HierarchyDeposit(this);
    pattern->GetPrintTextures().PushBack(print);
    pattern->AddChild(print);
    print->UpdateAll();
    pattern->UpdateBoundingBox(true);
    print->Select();
    auto* depositAfter = new HierarchyDeposit(this);
    PushUndo(new UnReChangePrintTextureList(this, depositBefore, depositAfter, pattern, printsBefore, added,
        std::move(before), SaveSceneSelection()));
}

void PatternEditor::AddTextureShape(Pattern* pattern, TextureShape* shape)
{
    Shape2DList shapesBefore;
    AssignView(shapesBefore, pattern->GetTextureShapes());
    Shape2DList added;
    added.PushBack(shape);
    auto* depositBefore = new HierarchyDeposit(this);
    pattern->GetTextureShapes().PushBack(shape);
    pattern->AddChild(shape);
    shape->UpdateAll();
    auto* depositAfter = new HierarchyDeposit(this);
    PushUndo(new UnReAddTextureShape(depositBefore, depositAfter, &pattern->GetTextureShapes(),
        &pattern->GetTextureShapeOwners(), shapesBefore, Shape2DList(), added));
}

float PatternEditor::SetMeshResolution(const std::vector<Pattern*>& patterns, float distance)
{
    distance = std::max(distance, MINIMUM_PARTICLE_DISTANCE);
    if (patterns.empty())
        return distance;
    std::vector<float> before;
    for (Pattern* pattern : patterns) {
        before.push_back(pattern->GetMeshResolution());
        pattern->SetMeshResolution(distance);
    }
    PushUndo(new UnReChangeMeshResolution(this, patterns, before));
    return distance;
}

} // namespace Tandrel
