#include "Common/TDGL.h"

#include "PatternEditor/Editor/PatternEditor.h"

#include "Ingredient/Content/Camera.h"
#include "Ingredient/Content/Texture.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Seams/SeamLinePair.h"

namespace Tandrel {

namespace {
constexpr float kClearGrey = 199.0f / 255.0f;
constexpr float kGridGreySnapping = 170.0f / 255.0f;
constexpr float kGridGrey = 190.0f / 255.0f;
constexpr float kAxisGrey = 145.0f / 255.0f;
constexpr float kPointSize = 4.0f;
} // namespace

void Set2DGLState()
{
    glClearColor(kClearGrey, kClearGrey, kClearGrey, 1.0f);
    glDepthRange(0.0, 1.0);
    glCullFace(GL_BACK);
    glShadeModel(GL_SMOOTH);
    glPolygonMode(GL_FRONT, GL_FILL);
    glPointSize(kPointSize);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_POINT_SMOOTH);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
}

void PatternEditor::Draw(int width, int height)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushAttrib(GL_CURRENT_BIT | GL_POINT_BIT | GL_LINE_BIT | GL_POLYGON_BIT | GL_ENABLE_BIT);
    m_Camera->SetViewport(true, 0, 0, width, height, m_Camera->GetHalfWidth(), false, false);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    m_Camera->ApplyViewMatrix(false, false);
    glPushMatrix();
    if (m_ShowBackgroundTexture && m_BackgroundTexture) {
        glPushAttrib(GL_ENABLE_BIT);
        glEnable(GL_TEXTURE_2D);
        m_BackgroundTexture->Bind();
        const float w = static_cast<float>(m_BackgroundTextureWidth);
        const float h = static_cast<float>(m_BackgroundTextureHeight);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(-w / 2, 0);
        glTexCoord2f(1, 0);
        glVertex2f(w / 2, 0);
        glTexCoord2f(1, 1);
        glVertex2f(w / 2, h);
        glTexCoord2f(0, 1);
        glVertex2f(-w / 2, h);
        glEnd();
        glPopAttrib();
    }
    if (m_ViewGrid && m_GridDisplayList != 0)
        glCallList(m_GridDisplayList);
    m_PatternList.Draw2D(static_cast<std::uint32_t>(m_DisplayFlags), m_AutoSync ? 1 : 0, PatternDrawStyle());
    if (m_Show2DSeamLine) {
        for (const SeamLinePair* pair : m_SeamLinePairList)
            pair->Draw2D(0, m_ShowSeamLineLength);
    }
    glPopMatrix();
    if (m_ShowLineLength) {
        for (Pattern* pattern : m_PatternList)
            pattern->DrawLineLengthsGL();
    }
    if (m_ShowPatternName) {
        for (Pattern* pattern : m_PatternList)
            pattern->DrawNameGL();
    }
    glPopAttrib();
}

std::uint32_t PatternEditor::PatternDrawStyle() const
{
    switch (m_Mode) {
    case 5:
    case 6:
    case 9:
    case 12:
        return 2;
    case 11:
        return 4;
    case 10:
    case 19:
        return 5;
    case 20:
        return 6;
    default:
        return 0;
    }
}

void PatternEditor::DeleteGridDisplayList()
{
    if (m_GridDisplayList != 0 && QOpenGLContext::currentContext())
        glDeleteLists(m_GridDisplayList, 1);
    m_GridDisplayList = 0;
}

void PatternEditor::BuildGridDisplayList()
{
    DeleteGridDisplayList();
    if (!QOpenGLContext::currentContext())
        return;
    m_GridDisplayList = glGenLists(1);
    if (m_GridDisplayList == 0)
        return;
    glNewList(m_GridDisplayList, GL_COMPILE);
    glPushAttrib(GL_CURRENT_BIT | GL_POINT_BIT | GL_LINE_BIT | GL_POLYGON_BIT | GL_ENABLE_BIT);
    glDisable(GL_LINE_SMOOTH);
    const float grey = m_GridActive ? kGridGreySnapping : kGridGrey;
    glColor3f(grey, grey, grey);
    glLineWidth(1.0f);
    glBegin(GL_LINES);
    // The first line is drawn whatever the spacing.
    float x = -GRID_EXTENT;
    do {
        glVertex2f(x, -GRID_EXTENT);
        glVertex2f(x, GRID_EXTENT);
        x += m_MajorGridSize;
    } while (x <= GRID_EXTENT);
    float y = -GRID_EXTENT;
    do {
        glVertex2f(-GRID_EXTENT, y);
        glVertex2f(GRID_EXTENT, y);
        y += m_MajorGridSize;
    } while (y <= GRID_EXTENT);
    glColor3f(kAxisGrey, kAxisGrey, kAxisGrey);
    glVertex2f(-GRID_EXTENT, 0.0f);
    glVertex2f(GRID_EXTENT, 0.0f);
    glVertex2f(0.0f, -GRID_EXTENT);
    glVertex2f(0.0f, GRID_EXTENT);
    glEnd();
    glPopAttrib();
    glEndList();
}

} // namespace Tandrel
