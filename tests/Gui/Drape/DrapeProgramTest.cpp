// The headless drape's scene files: a short drape of the sample skirt on
// woman_west, its front textured and a print on its back, recorded for a few
// frames of her motion, written in every form the program saves and read
// back after the scene was cleared.
#include "DrapeSceneFiles.h"

#include "Avatar/Avatar.h"
#include "Cloth/ClothController.h"
#include "Ingredient/Content/RenderFixtures.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Shapes/PrintTexture.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Tandrel;

namespace {

class DrapeProgram : public TandrelTest::SceneTest { };

TEST_F(DrapeProgram, EveryFileItWritesReadsBackIdentical)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    DrapeSceneFiles::Settings settings;
    // Coarse and short: a test, not a drape to look at.
    settings.particleDistance = 60.0f;
    settings.maxDrapeTicks = 40;
    settings.maxRecordTicks = 4;
    QStringList printed;
    {
        DrapeSceneFiles scene(settings, [&printed](const QString& line) { printed << line; });
        ASSERT_TRUE(scene.LoadAvatar()) << printed.join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(scene.DrapeSkirt()) << printed.join(QLatin1Char('\n')).toStdString();
        // The skirt hangs on the avatar's board, which the avatar file brought.
        for (const Pattern* pattern : scene.GetDrape().GetGarment().GetEditor().GetPatternList())
            EXPECT_EQ(pattern->GetArrangement().GetBoardName(), QLatin1String(DrapeSceneFiles::kSkirtBoard));
        ASSERT_TRUE(scene.RecordMotion()) << printed.join(QLatin1Char('\n')).toStdString();
        ASSERT_GE(scene.GetRecordedFrames().size(), 2u);

        const std::vector<DrapeSceneFiles::FileCheck> checks = scene.WriteAndReopen(folder.filePath("skirt"));
        QStringList names;
        for (const DrapeSceneFiles::FileCheck& check : checks) {
            names << QFileInfo(check.path).fileName();
            EXPECT_TRUE(check.differences.isEmpty()) << check.Line().toStdString();
            EXPECT_TRUE(check.Line().contains(QLatin1String(": identical ("))) << check.Line().toStdString();
        }
        EXPECT_EQ(names,
            QStringList({"skirt_0000001.obj", "skirt.mc", "skirt.pc2", "skirt.mdd", "skirt.anm", "skirt.dxf", "skirt.pacx",
                "skirt.pac", "skirt.zpac", "skirt.ZPrj"}));
        // The skirt carries a texture and a print, which every garment form
        // keeps with its placement.
        const PatternList& patterns = scene.GetDrape().GetGarment().GetEditor().GetPatternList();
        ASSERT_EQ(patterns.Size(), 2u);
        EXPECT_NE(patterns[0]->GetTexture(), nullptr);
        ASSERT_EQ(patterns[1]->GetPrintTextures().Size(), 1u);
        EXPECT_NE(patterns[1]->GetPrintTextures()[0]->GetTexture(), nullptr);
        for (const char* form : {"skirt.pac", "skirt.zpac", "skirt.ZPrj"}) {
            const auto check = std::find_if(checks.begin(), checks.end(), [form](const DrapeSceneFiles::FileCheck& c) {
                return QFileInfo(c.path).fileName() == QLatin1String(form);
            });
            ASSERT_NE(check, checks.end()) << form;
            EXPECT_TRUE(check->aspects.contains(QLatin1String("textures and prints"))) << form;
        }
        // The project left the avatar and the draped garment in the scene.
        ASSERT_NE(g_Library.GetAvatar().GetMainSkinController(), nullptr);
        ASSERT_NE(g_Library.GetClothController(), nullptr);
        EXPECT_EQ(scene.GetDrape().GetGarment().GetEditor().GetPatternList().Size(), 2u);
    }
    EXPECT_EQ(g_Library.GetClothController(), nullptr);
    EXPECT_EQ(g_Library.GetAvatar().GetSkinRoot(), nullptr);
}

} // namespace
