// A picture chosen in the Property Editor as a piece's texture, as a person
// does it: two rectangles drawn with the rectangle tool, sewn with the seam
// tool and built into 3D by Garment > Sync, the front picked in the pattern
// window and a picture file typed into its texture row. Both views then draw
// the piece in the picture's own colours, whatever its depth, without a
// save and a reopen. Every test leaves both views as pictures.
#include "Gui/Panels/PanelWindow.h"

#include "Ingredient/Content/Camera.h"
#include "Ingredient/Content/Image.h"
#include "Ingredient/Content/IndexedMesh.h"
#include "Ingredient/Content/MatMesh.h"
#include "Ingredient/Content/Shape.h"
#include "Ingredient/Content/TestPictures.h"
#include "Ingredient/Content/Texture.h"
#include "PropertyBrowser/Editors/QtFontEditWidget.h"
#include "Support/Screenshots.h"

#include <QAction>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using TandrelTest::MessageBoxes;

// The pieces (mm): the front's upper-left corner, the back's, their size.
// Built without arrangement, they hang where the pattern window has them,
// in the middle of the 3D view.
const vec2 kFrontCorner(-420.0f, 1150.0f);
const vec2 kBackCorner(60.0f, 1150.0f);
constexpr float kPieceSide = 320.0f;

// A picture at one dot per inch: each of its 8 pixels a side stands for an
// inch, so its two colour bands are about 100 mm wide on the piece, wide
// enough to show in both views.
constexpr int kPictureSide = 8;
constexpr unsigned kOneDotPerInch = 40; // dots per metre

// The colours of the pictures (blue, green, red), told apart by the channel
// that stands out.
enum class Hue { Other, Red, Green, Blue };
constexpr RGBQUAD kRed {40, 50, 210, 0};
constexpr RGBQUAD kGreen {60, 170, 40, 0};
constexpr RGBQUAD kBlue {210, 70, 40, 0};

// Lit and shaded, a colour keeps the channel that stands out.
Hue HueOf(QRgb pixel)
{
    const int r = qRed(pixel);
    const int g = qGreen(pixel);
    const int b = qBlue(pixel);
    constexpr int kMargin = 30;
    if (r > g + kMargin && r > b + kMargin)
        return Hue::Red;
    if (g > r + kMargin && g > b + kMargin)
        return Hue::Green;
    if (b > r + kMargin && b > g + kMargin)
        return Hue::Blue;
    return Hue::Other;
}

std::string HueText(const std::map<Hue, int>& counts)
{
    const auto of = [&](Hue hue) {
        const auto found = counts.find(hue);
        return found == counts.end() ? 0 : found->second;
    };
    return "red " + std::to_string(of(Hue::Red)) + ", green " + std::to_string(of(Hue::Green)) + ", blue "
        + std::to_string(of(Hue::Blue)) + ", other " + std::to_string(of(Hue::Other));
}

class PieceTextures : public TandrelTest::PanelWindow {
protected:
    PieceTextures() { m_WithSkirt = false; }

    void SetUp() override
    {
        PanelWindow::SetUp();
        ASSERT_TRUE(Editor().GetPatternList().IsEmpty());
        ASSERT_NO_FATAL_FAILURE(DrawSewAndSync());
    }

    // The rectangle tool's clicks (each the upper-left corner of the size
    // typed in its dialog), the seam tool's clicks on the front's right and
    // the back's left edge and on the back's right and the front's left
    // edge, then Garment > Sync.
    void DrawSewAndSync()
    {
        ASSERT_NO_FATAL_FAILURE(
            TandrelTest::DrawRectangles(Window(), m_Dialogs, {kFrontCorner, kBackCorner}, kPieceSide, kPieceSide));
        ASSERT_EQ(Editor().GetPatternList().Size(), 2u) << "the rectangle tool made no pattern";
        // Both shown as large as the window allows.
        Window().actionShow_All_Patterns_in_Window->trigger();
        const auto edge = [](const vec2& corner, bool right) {
            return vec2(corner.x + (right ? kPieceSide : 0.0f), corner.y - 0.2f * kPieceSide);
        };
        Window().action_SeamAdd->trigger();
        ASSERT_EQ(Editor().GetMode(), Tandrel::PatternEditor::MODE_SEGMENT_SEWING);
        for (const vec2& point :
            {edge(kFrontCorner, true), edge(kBackCorner, false), edge(kBackCorner, true), edge(kFrontCorner, false)})
            ASSERT_NO_FATAL_FAILURE(Click2D(point));
        ASSERT_EQ(Editor().GetSeamLinePairList().Size(), 2u) << "the seam tool sewed no pair";
        Window().action_PatternEdit->trigger();

        if (!Window().action_SyncOption->isChecked())
            Window().action_SyncOption->trigger();
        ASSERT_NE(Tandrel::g_Library.GetClothController(), nullptr);
        ASSERT_NE(Front().GetMatMesh(), nullptr);
        ASSERT_EQ(Front().GetTexture(), nullptr);
    }

    QPoint PixelOf2D(const vec2& point)
    {
        return TandrelTest::PixelOfPatternPoint(*Window().GetView2DWidget()->GetScene(), point);
    }
    void Click2D(const vec2& point)
    {
        ASSERT_TRUE(Window().GetView2DWidget()->rect().contains(PixelOf2D(point))) << point.x << ", " << point.y;
        TandrelTest::ClickPatternPoint(Window(), point);
    }

    // The picture typed into the front's texture row, committed by Return.
    void ChooseTexture(const QString& path)
    {
        ASSERT_NO_FATAL_FAILURE(Click2D(Front().GetBoundingBoxCenter()));
        ASSERT_EQ(Shown(), std::vector<Tandrel::Element*> {&Front()});
        auto* editor = OpenEditor<QtFontEditWidget>(Key("GlobalMap"));
        ASSERT_NE(editor, nullptr) << "the texture row opens no editor";
        editor->lineEdit()->setFocus();
        editor->lineEdit()->selectAll();
        QTest::keyClicks(editor->lineEdit(), path);
        QTest::keyClick(editor->lineEdit(), Qt::Key_Return);
        ASSERT_NE(Front().GetTexture(), nullptr) << "no texture from " << path.toStdString();
        ASSERT_EQ(Front().GetTexture()->GetImagePath(), QFileInfo(path).absoluteFilePath());
        // A click between the pieces: nothing selected tints them.
        ASSERT_NO_FATAL_FAILURE(Click2D(vec2(kFrontCorner.x + kPieceSide + 80.0f, kFrontCorner.y - kPieceSide / 2)));
        ASSERT_FALSE(Front().IsSelected());
    }

    // The hues of the 3D view, drawn afresh, at the centres of the front's
    // triangles; the frame is kept as a picture.
    std::map<Hue, int> FrontHues3D(const QString& screenshot)
    {
        const QImage frame = Window().GetView3DWidget()->grabFramebuffer();
        TandrelTest::SaveScreenshot(frame, screenshot);
        std::map<Hue, int> counts;
        const Tandrel::IndexedMesh& mesh = *Front().GetMatMesh()->GetMesh();
        // The cloth's render shape holds world positions.
        const auto* positions = reinterpret_cast<const vec3*>(mesh.GetOwner()->GetPositionArray());
        const uint32_t* corners = mesh.GetPositionIndices();
        const Tandrel::Camera& camera = *Scene()->GetCamera();
        for (uint32_t t = 0; t < Front().GetTriangleCount(); ++t) {
            const vec3 centre
                = (positions[corners[3 * t]] + positions[corners[3 * t + 1]] + positions[corners[3 * t + 2]])
                * (1.0f / 3);
            const vec2 s = camera.WorldToScreen(centre);
            const QPoint at(qRound(s.x), Scene()->GetViewHeight() - qRound(s.y));
            if (frame.rect().contains(at))
                ++counts[HueOf(frame.pixel(at))];
        }
        return counts;
    }

    // The hues of the pattern window, drawn afresh, over a grid inside the
    // front; the frame is kept as a picture.
    std::map<Hue, int> FrontHues2D(const QString& screenshot)
    {
        const QImage frame = Window().GetView2DWidget()->grabFramebuffer();
        TandrelTest::SaveScreenshot(frame, screenshot);
        std::map<Hue, int> counts;
        constexpr int kSteps = 12;
        for (int i = 1; i < kSteps; ++i) {
            for (int j = 1; j < kSteps; ++j) {
                const QPoint at = PixelOf2D(kFrontCorner + vec2(kPieceSide * i / kSteps, -kPieceSide * j / kSteps));
                if (frame.rect().contains(at))
                    ++counts[HueOf(frame.pixel(at))];
            }
        }
        return counts;
    }

    // Both hues of the picture cover a fair part of the piece.
    static void ExpectBoth(const std::map<Hue, int>& counts, Hue first, Hue second, const char* view)
    {
        int total = 0;
        for (const auto& [hue, count] : counts)
            total += count;
        ASSERT_GT(total, 20) << view << ": the piece is not in sight";
        for (const Hue hue : {first, second}) {
            const auto found = counts.find(hue);
            EXPECT_GE(found == counts.end() ? 0 : found->second, total / 10) << view << ": " << HueText(counts);
        }
    }

    QString Picture(const char* name, int bitsPerPixel, RGBQUAD left, RGBQUAD right)
    {
        const QString path = m_Folder.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(TandrelTest::WriteTwoColourPng(
            path, kPictureSide, kPictureSide, bitsPerPixel, left, right, kOneDotPerInch));
        return path;
    }
};

} // namespace

TEST_F(PieceTextures, APictureChosenForAPieceDrawnInTheSessionShowsInThreeDimensionsAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(ChooseTexture(Picture("stripes.png", 24, kBlue, kRed)));
    ExpectBoth(FrontHues2D(QStringLiteral("piece-texture-drawn-in-the-session-2d")), Hue::Blue, Hue::Red, "2D");
    ExpectBoth(FrontHues3D(QStringLiteral("piece-texture-drawn-in-the-session-3d")), Hue::Blue, Hue::Red, "3D");
    EXPECT_TRUE(MessageBoxes().Messages().empty());
}

TEST_F(PieceTextures, PalettePicturesAreDrawnInTheirOwnColoursInBothViews)
{
    const struct {
        const char* name;
        int bitsPerPixel;
        RGBQUAD left;
        RGBQUAD right;
        Hue leftHue;
        Hue rightHue;
    } cases[] = {
        {"two-colour.png", 1, kGreen, kBlue, Hue::Green, Hue::Blue},
        {"palette.png", 8, kRed, kGreen, Hue::Red, Hue::Green},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(ChooseTexture(Picture(c.name, c.bitsPerPixel, c.left, c.right)));
        EXPECT_EQ(Front().GetTexture()->GetImage()->GetBitsPerPixel(), static_cast<uint32_t>(c.bitsPerPixel));
        const QString screenshot = QStringLiteral("piece-texture-%1-bit-palette-").arg(c.bitsPerPixel);
        ExpectBoth(FrontHues2D(screenshot + QStringLiteral("2d")), c.leftHue, c.rightHue, "2D");
        ExpectBoth(FrontHues3D(screenshot + QStringLiteral("3d")), c.leftHue, c.rightHue, "3D");
    }
    EXPECT_TRUE(MessageBoxes().Messages().empty());
}
