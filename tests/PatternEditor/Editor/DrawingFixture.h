// The pattern window painted into a framebuffer of its own: an editor in a
// headless window whose camera the test places, the frame read back as an
// image and, drawn once more in feedback mode, as the lines, points and
// bitmaps it is made of (window coordinates, with their colours). Labels go
// through a recorder in place of the program's bitmap fonts.
#pragma once

#include "Common/TDGL.h"

#include "Ingredient/Content/Camera.h"
#include "PatternEditor/Editor/EditorFixtures.h"
#include "PatternEditor/Shapes/LabelText.h"
#include "Support/GLTestFixture.h"

#include <QImage>
#include <QOpenGLFramebufferObject>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace TandrelTest {

struct FeedbackVertex {
    vec2 position; // window pixels, y up
    std::array<float, 4> colour;
};

struct FeedbackLine {
    FeedbackVertex from;
    FeedbackVertex to;
};

struct DrawnLabel {
    vec3 position;
    QString text;
    int pointSize;
    std::array<float, 4> colour;
};

// What one paint sent down the pipeline.
struct Feedback {
    std::vector<FeedbackLine> lines;
    std::vector<FeedbackVertex> points;
};

inline bool IsColour(const std::array<float, 4>& c, const vec3& expected, float tolerance = 2e-3f)
{
    return std::fabs(c[0] - expected.x) < tolerance && std::fabs(c[1] - expected.y) < tolerance
        && std::fabs(c[2] - expected.z) < tolerance;
}

inline vec3 Rgb255(int r, int g, int b)
{
    return vec3(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f);
}

class EditorDrawing : public GLTestFixture {
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

    void SetUp() override
    {
        GLTestFixture::SetUp();
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        m_Framebuffer = std::make_unique<QOpenGLFramebufferObject>(kWidth, kHeight, format);
        Tandrel::SetLabelRenderer([this](const vec3& position, const QString& text, int pointSize) {
            DrawnLabel label {position, text, pointSize, {}};
            glGetFloatv(GL_CURRENT_COLOR, label.colour.data());
            m_Labels.push_back(label);
        });
    }
    void TearDown() override
    {
        Tandrel::SetLabelRenderer({});
        m_Framebuffer.reset();
    }

    // The camera looks at the centre with the half width (pattern units);
    // half a unit off a round centre puts lines on whole units onto pixel
    // centres at one pixel per unit.
    void Look(Tandrel::PatternEditor& editor, vec2 centre, float halfWidth)
    {
        Tandrel::Camera* camera = editor.GetCamera();
        camera->SetEyePosition(vec3(centre.x, centre.y, 1000.0f));
        camera->SetViewport(true, 0, 0, kWidth, kHeight, halfWidth, false, false);
        m_Centre = centre;
        m_HalfWidth = halfWidth;
    }
    // One pixel per pattern unit around the centre.
    void LookOneToOne(Tandrel::PatternEditor& editor, vec2 centre)
    {
        Look(editor, centre + vec2(0.5f, 0.5f), kWidth / 2.0f);
    }
    vec2 ToWindow(vec2 world) const
    {
        const float scale = (kWidth / 2.0f) / m_HalfWidth;
        return vec2((world.x - m_Centre.x) * scale + kWidth / 2.0f, (world.y - m_Centre.y) * scale + kHeight / 2.0f);
    }

    // Paints as the 2D view does and keeps the frame; labels drawn meanwhile
    // are recorded.
    QImage Paint(Tandrel::PatternEditor& editor)
    {
        m_Labels.clear();
        m_Framebuffer->bind();
        // As the 2D view does: the window's state stays the view's own.
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        Tandrel::Set2DGLState();
        editor.Draw(kWidth, kHeight);
        glPopAttrib();
        glFinish();
        m_Image = m_Framebuffer->toImage(true);
        m_Framebuffer->release();
        return m_Image;
    }
    // RGB of the last painted frame at a pattern position.
    std::array<int, 3> PixelAt(vec2 world) const
    {
        const vec2 w = ToWindow(world);
        return PixelAtWindow(static_cast<int>(w.x), static_cast<int>(w.y));
    }
    std::array<int, 3> PixelAtWindow(int x, int y) const
    {
        const QRgb rgb = m_Image.pixel(x, kHeight - 1 - y);
        return {qRed(rgb), qGreen(rgb), qBlue(rgb)};
    }

    // The same paint in feedback mode.
    Feedback Capture(Tandrel::PatternEditor& editor)
    {
        m_Labels.clear();
        std::vector<GLfloat> buffer(1u << 22);
        m_Framebuffer->bind();
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
        glRenderMode(GL_FEEDBACK);
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        Tandrel::Set2DGLState();
        editor.Draw(kWidth, kHeight);
        glPopAttrib();
        const GLint count = glRenderMode(GL_RENDER);
        m_Framebuffer->release();
        EXPECT_GE(count, 0) << "feedback buffer overflow";
        Feedback out;
        constexpr int kVertexFloats = 7; // x, y, z, r, g, b, a
        const auto vertex = [&](GLint at) {
            const GLfloat* v = &buffer[static_cast<std::size_t>(at)];
            return FeedbackVertex {vec2(v[0], v[1]), {v[3], v[4], v[5], v[6]}};
        };
        for (GLint i = 0; i < count;) {
            const auto token = static_cast<GLint>(buffer[static_cast<std::size_t>(i)]);
            ++i;
            switch (token) {
            case GL_LINE_TOKEN:
            case GL_LINE_RESET_TOKEN:
                out.lines.push_back({vertex(i), vertex(i + kVertexFloats)});
                i += 2 * kVertexFloats;
                break;
            case GL_POINT_TOKEN:
                out.points.push_back(vertex(i));
                i += kVertexFloats;
                break;
            case GL_POLYGON_TOKEN: {
                const auto n = static_cast<GLint>(buffer[static_cast<std::size_t>(i)]);
                i += 1 + n * kVertexFloats;
                break;
            }
            case GL_BITMAP_TOKEN:
            case GL_DRAW_PIXEL_TOKEN:
            case GL_COPY_PIXEL_TOKEN:
                i += kVertexFloats;
                break;
            case GL_PASS_THROUGH_TOKEN:
                i += 1;
                break;
            default:
                ADD_FAILURE() << "unknown feedback token " << token;
                return out;
            }
        }
        return out;
    }
    static std::vector<FeedbackLine> LinesOf(const Feedback& feedback, const vec3& colour)
    {
        std::vector<FeedbackLine> lines;
        for (const FeedbackLine& line : feedback.lines) {
            if (IsColour(line.from.colour, colour))
                lines.push_back(line);
        }
        return lines;
    }
    std::vector<DrawnLabel> LabelsOf(const vec3& colour) const
    {
        std::vector<DrawnLabel> labels;
        for (const DrawnLabel& label : m_Labels) {
            if (IsColour(label.colour, colour))
                labels.push_back(label);
        }
        return labels;
    }

    std::unique_ptr<QOpenGLFramebufferObject> m_Framebuffer;
    QImage m_Image;
    std::vector<DrawnLabel> m_Labels;
    vec2 m_Centre {0.0f, 0.0f};
    float m_HalfWidth = kWidth / 2.0f;
};

} // namespace TandrelTest
