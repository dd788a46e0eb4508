// What the window tests of a body changing under the start-up skirt share:
// how far up a set of positions reaches and where the avatar's main skin
// stands, how deep and how much of the cloth may lie inside the body, the
// tolerances and tick counts they watch the change with, a value typed into
// a box, and the started program that saves the garment or the project into
// a folder of its own.
#pragma once

#include "MainWindow/StartedProgram.h"

#include "Avatar/Avatar.h"
#include "Avatar/SkinController.h"
#include "Ingredient/Scene/Library.h"

#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <vector>

namespace TandrelTest {

// Deeper than this (mm) inside the body counts as through the skin, and
// fewer than this share of the cloth's vertices may be there.
constexpr float kInsideDepth = 1.0f;
constexpr double kInsideShare = 0.01;
// A body that waits or starts where another stood lies this close (mm) to
// where it stood.
constexpr float kBodyStaysWithin = 1.0f;
// The skirt's top lies this close (mm) to the body's waist height.
constexpr float kWaistTolerance = 60.0f;
// The grown skin's height and the body's hip girth are this close to their
// targets (share of them).
constexpr float kHeightTolerance = 0.03f;
constexpr double kGirthTolerance = 0.01;
// A body's height (to neck, neck and head length) and its skin's are this
// close (mm) when all its measurements are of one size.
constexpr float kShapeHeightTolerance = 0.3f;
// Ticks a waiting or ended change is watched for, and the cloth simulates
// on after a change has arrived.
constexpr int kWatchedTicks = 20;
constexpr int kAfterTicks = 60;

struct Extent {
    float bottom = 1e9f;
    float top = -1e9f;
};

inline Extent ExtentOf(const std::vector<vec3>& positions)
{
    Extent extent;
    for (const vec3& p : positions) {
        extent.bottom = std::min(extent.bottom, p.y);
        extent.top = std::max(extent.top, p.y);
    }
    return extent;
}

inline Extent SkinExtent()
{
    return ExtentOf(Tandrel::g_Library.GetAvatar().GetMainSkinController()->m_Positions);
}

// The largest distance between two vertices of the same index (mm).
inline float FarthestApart(const std::vector<vec3>& a, const std::vector<vec3>& b)
{
    float farthest = 0.0f;
    for (std::size_t v = 0; v < a.size() && v < b.size(); ++v)
        farthest = std::max(farthest, (a[v] - b[v]).Length());
    return farthest;
}

// Typed over the box's text and committed with Return.
inline void TypeValue(QDoubleSpinBox& box, double value)
{
    box.setFocus();
    box.selectAll();
    QTest::keyClicks(&box, QString::number(value, 'f', 1));
    QTest::keyClick(&box, Qt::Key_Return);
}

// A save while a change is on its way, as a garment or as a project.
enum class SavedAs { Garment, Project };

class GarmentOnBodyProgram : public StartedProgram {
protected:
    QString InFolder(const char* name) const { return m_Folder.filePath(QLatin1String(name)); }
    // File > Save As > Garment (zipped) or Project, the file named
    // waiting; the file.
    QString SaveWaiting(SavedAs kind)
    {
        if (kind == SavedAs::Garment) {
            ChooseZippedGarment(InFolder("waiting.zpac"));
            Window().action_FileSaveCloth->trigger();
            return InFolder("waiting.zpac");
        }
        SaveProject(InFolder("waiting.ZPrj"));
        return InFolder("waiting.ZPrj");
    }

    QTemporaryDir m_Folder;
};

} // namespace TandrelTest
