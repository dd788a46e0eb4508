// An editor shown in a headless window, with patterns the test builds and
// the mouse and keys driven as the 2D view drives them: the input globals
// written first, then the editor's handlers with pattern points.
#pragma once

#include "Cloth/ClothController.h"
#include "Cloth/SampleGarment.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Animation/DeformableBodyAnimation.h"
#include "Ingredient/Content/Material.h"
#include "Ingredient/Content/Texture.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "Support/HeadlessMainFrame.h"

#include <memory>
#include <vector>

namespace TandrelTest {

// The mouse of the 2D view over one editor.
class EditorMouse {
public:
    explicit EditorMouse(Tandrel::PatternEditor& editor)
        : m_Editor(editor)
    {
    }

    bool Press(vec2 p, int buttons = LEFT_BUTTON, int modifiers = 0, bool doubleClick = false)
    {
        HeadlessMainFrame::SetInput(buttons, modifiers);
        m_Buttons = buttons;
        m_Last = p;
        return m_Editor.ButtonDown(m_ViewY, p, &m_Cursor, doubleClick, nullptr, p);
    }
    // With the buttons of the press held (none after a release).
    bool Move(vec2 p, int modifiers = 0)
    {
        HeadlessMainFrame::SetInput(m_Buttons, modifiers);
        const vec2 delta = p - m_Last;
        m_Last = p;
        return m_Editor.MouseMove(m_ViewY, p, delta, m_Buttons != 0, &m_Cursor);
    }
    int Release(vec2 p, int modifiers = 0)
    {
        // A release reports the button that caused it.
        HeadlessMainFrame::SetInput(m_Buttons, modifiers);
        m_Buttons = 0;
        return m_Editor.ButtonUp(p);
    }
    // Press, moves in steps to the end point, release.
    int Drag(vec2 from, vec2 to, int modifiers = 0, int steps = 4)
    {
        Press(from, LEFT_BUTTON, modifiers);
        for (int k = 1; k <= steps; ++k)
            Move(from + (to - from) * (static_cast<float>(k) / static_cast<float>(steps)), modifiers);
        return Release(to, modifiers);
    }
    int Click(vec2 p, int buttons = LEFT_BUTTON, int modifiers = 0)
    {
        Press(p, buttons, modifiers);
        return Release(p, modifiers);
    }
    void Key(int key, int modifiers = 0)
    {
        HeadlessMainFrame::SetInput(0, modifiers);
        m_Editor.KeyDown(key);
        m_Editor.KeyUp(key);
    }
    void SetViewY(int y) { m_ViewY = y; }
    int Cursor() const { return m_Cursor; }

private:
    Tandrel::PatternEditor& m_Editor;
    vec2 m_Last {0.0f, 0.0f};
    int m_Buttons = 0;
    int m_Cursor = 0;
    int m_ViewY = 0;
};

// An editor in a headless window; the patterns belong to the fixture.
struct EditorInHeadlessWindow {
    EditorInHeadlessWindow() { m_Frame.ShowEditor(m_Editor); }
    ~EditorInHeadlessWindow()
    {
        m_Frame.ReleaseEditor();
        // A seam check leaves its segments with the patterns.
        for (Tandrel::Pattern* pattern : m_Editor.GetPatternList())
            pattern->ClearSegments();
        m_Editor.Clear();
    }
    EditorInHeadlessWindow(const EditorInHeadlessWindow&) = delete;
    EditorInHeadlessWindow& operator=(const EditorInHeadlessWindow&) = delete;

    Tandrel::Pattern& AddPattern(const std::vector<vec2>& outline)
    {
        m_Patterns.push_back(std::make_unique<Tandrel::Pattern>(outline, &m_Editor));
        Tandrel::Pattern& pattern = *m_Patterns.back();
        m_Editor.AddChild(&pattern);
        m_Editor.GetPatternList().PushBack(&pattern);
        return pattern;
    }
    // A closed inner shape (a hole when asked) of the pattern, owned by it.
    Tandrel::Shape2D& AddInnerShape(Tandrel::Pattern& pattern, const std::vector<vec2>& outline, bool hole)
    {
        auto* shape = new Tandrel::Shape2D(outline, &pattern, &m_Editor, true, hole);
        pattern.AddChild(shape);
        pattern.GetInternalShapes().PushBack(shape);
        pattern.GetInternalShapeOwners().PushBack(shape);
        pattern.GetInternalShapeOwners().SetOwns(true);
        return *shape;
    }

    HeadlessMainFrame m_Frame;
    Tandrel::PatternEditor m_Editor;
    EditorMouse m_Mouse {m_Editor};
    std::vector<std::unique_ptr<Tandrel::Pattern>> m_Patterns;
};

// The sample skirt's editor in a headless window. A cloth built from it
// and a cloth animation the test gives the scene go with the fixture.
struct SkirtInHeadlessWindow {
    SkirtInHeadlessWindow() { m_Frame.ShowEditor(m_Garment.GetEditor()); }
    ~SkirtInHeadlessWindow()
    {
        Tandrel::g_Library.GetClothRecording().RemoveClothAnimations();
        Tandrel::g_Library.GetMotion().RemoveClothAnimations();
        Tandrel::g_Library.RemoveClothController(Tandrel::g_Library.GetClothController());
        m_Frame.ReleaseEditor();
    }
    SkirtInHeadlessWindow(const SkirtInHeadlessWindow&) = delete;
    SkirtInHeadlessWindow& operator=(const SkirtInHeadlessWindow&) = delete;

    Tandrel::PatternEditor& Editor() { return m_Garment.GetEditor(); }
    // A recording of a garment apart from the scene's own cloth.
    void GiveClothAnimation(Tandrel::AnimationController& controller)
    {
        controller.AddInstance(new Tandrel::DeformableBodyAnimation(&m_RecordedCloth), false);
    }

    Tandrel::SampleGarment m_Garment;
    HeadlessMainFrame m_Frame;
    EditorMouse m_Mouse {m_Garment.GetEditor()};
    Tandrel::ClothController m_RecordedCloth;
};

// Textures find their images through the scene root and materials hand
// their textures to it, as after start-up; put back when the test ends.
struct SceneTextureHooks {
    SceneTextureHooks()
    {
        Tandrel::Texture::SetImageLibrary(&Tandrel::g_Library.GetImages());
        Tandrel::Material::SetTextureHooks([](Tandrel::Texture* texture) { Tandrel::g_Library.AddTexture(texture); },
            [](Tandrel::Texture* texture) { Tandrel::g_Library.ReleaseTexture(texture); });
    }
    ~SceneTextureHooks()
    {
        Tandrel::Texture::SetImageLibrary(nullptr);
        Tandrel::Material::SetTextureHooks(nullptr, nullptr);
    }
    SceneTextureHooks(const SceneTextureHooks&) = delete;
    SceneTextureHooks& operator=(const SceneTextureHooks&) = delete;
};

// Outline positions in the pattern window, counter-clockwise.
inline std::vector<vec2> Rectangle(vec2 min, vec2 max)
{
    return {min, vec2(max.x, min.y), max, vec2(min.x, max.y)};
}

inline vec2 Map(const mat3& m, const vec2& p)
{
    return vec2(m[0] * p.x + m[3] * p.y + m[6], m[1] * p.x + m[4] * p.y + m[7]);
}

// World position of a point of the shape.
inline vec2 WorldPoint(const Tandrel::Shape2D& shape, std::size_t index)
{
    const mat3 m = shape.GetWorldMatrix();
    const vec2 p = shape.GetPointList()[index]->GetPosition();
    return vec2(m[0] * p.x + m[3] * p.y + m[6], m[1] * p.x + m[4] * p.y + m[7]);
}

inline std::vector<vec2> WorldPoints(const Tandrel::Shape2D& shape)
{
    std::vector<vec2> points;
    for (std::size_t i = 0; i < shape.GetPointList().Size(); ++i)
        points.push_back(WorldPoint(shape, i));
    return points;
}

// World x of each split position the shape has prepared.
inline std::vector<float> SplitXs(const Tandrel::Shape2D& shape)
{
    std::vector<float> xs;
    for (const vec2& p : shape.GetSplitPositions())
        xs.push_back(Map(shape.GetWorldMatrix(), p).x);
    return xs;
}

} // namespace TandrelTest
