// The sample skirt in a headless main window on a set-up scene root, for
// the garment and project file tests: the skirt meshed and its cloth built,
// files written and loaded through the frame and its 3D view, a private
// folder, the names an archive holds, and a picture of what a reload must
// give back.
#pragma once

#include "Avatar/ShippedAvatar.h"
#include "Cloth/ClothController.h"
#include "Cloth/SampleGarment.h"
#include "Common/Paths.h"
#include "Common/Units.h"
#include "Common/ZipArchive.h"
#include "Files/Garment/GarmentFile.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "Support/HeadlessMainFrame.h"
#include "Support/TestEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace TandrelTest {

// What a garment reload must give back.
struct GarmentPicture {
    std::vector<QString> names;
    std::vector<std::vector<float>> outlines; // x, y of every point
    std::size_t pairs = 0;
    std::vector<float> cloth; // x, y, z of every cloth vertex
    std::vector<std::uint32_t> triangles;
    std::vector<float> measurements; // cm; empty without size presets
};

class GarmentFixture : public ShippedAvatarTest {
protected:
    void SetUp() override
    {
        ShippedAvatarTest::SetUp();
        ASSERT_TRUE(m_Folder.isValid());
        m_Frame = std::make_unique<HeadlessMainFrame>();
        m_Garment = std::make_unique<Tandrel::SampleGarment>();
        m_Frame->ShowEditor(Editor());
        m_SavedClothId = Tandrel::ClothId;
        Tandrel::ClothId = QStringLiteral("skirt-id");
        MessageBoxes().Clear();
    }
    void TearDown() override
    {
        View().ClearCloth();
        m_Frame.reset();
        m_Garment.reset();
        Tandrel::ClothId = m_SavedClothId;
        MessageBoxes().Clear();
        ShippedAvatarTest::TearDown();
    }

    HeadlessView3D& View() { return m_Frame->GetHeadlessView3D(); }
    Tandrel::PatternEditor& Editor() { return m_Garment->GetEditor(); }
    static Tandrel::ClothController* Cloth() { return Tandrel::g_Library.GetClothController(); }
    QString Temp(const char* name) const { return m_Folder.filePath(QLatin1String(name)); }

    // The skirt meshed and its cloth built from the editor.
    void BuildCloth()
    {
        ASSERT_TRUE(m_Garment->MeshPatterns());
        View().RebuildCloth(Editor(), false);
        ASSERT_NE(Cloth(), nullptr);
    }
    void Load(const QString& path, bool merge = false, bool loadPose = false)
    {
        View().LoadGarment(path, &Editor(), merge, Tandrel::ClothId, loadPose, 0);
    }

    // The bare names of the archive's entries, in archive order; the
    // unpacked files are removed again.
    static QStringList EntryNames(const QString& archive)
    {
        QStringList entries;
        EXPECT_TRUE(Tandrel::UnzipArchive(archive, entries, true));
        QStringList names;
        for (const QString& entry : entries) {
            names.append(QFileInfo(entry).fileName());
            QFile::remove(entry);
        }
        return names;
    }

    GarmentPicture Picture()
    {
        GarmentPicture picture;
        for (const Tandrel::Pattern* pattern : Editor().GetPatternList()) {
            picture.names.push_back(pattern->GetName());
            std::vector<float> outline;
            for (const Tandrel::Point* point : pattern->GetPointList()) {
                outline.push_back(point->GetPosition().x);
                outline.push_back(point->GetPosition().y);
            }
            picture.outlines.push_back(outline);
        }
        picture.pairs = Editor().GetSeamLinePairList().Size();
        if (const Tandrel::ClothController* cloth = Cloth()) {
            for (const vec3& p : cloth->m_Positions)
                picture.cloth.insert(picture.cloth.end(), {p.x, p.y, p.z});
            picture.triangles = cloth->m_Indices;
        }
        Tandrel::Avatar& avatar = Tandrel::g_Library.GetAvatar();
        if (avatar.HasSizePresets()) {
            avatar.CollectMeasurements(Tandrel::UnitCentimetre);
            picture.measurements = avatar.GetCollectedMeasurements();
        }
        return picture;
    }
    static void ExpectSame(const GarmentPicture& read, const GarmentPicture& saved, const char* what)
    {
        EXPECT_EQ(read.names, saved.names) << what;
        EXPECT_EQ(read.outlines, saved.outlines) << what;
        EXPECT_EQ(read.pairs, saved.pairs) << what;
        EXPECT_EQ(read.cloth, saved.cloth) << what;
        EXPECT_EQ(read.triangles, saved.triangles) << what;
        ASSERT_EQ(read.measurements.size(), saved.measurements.size()) << what;
        for (std::size_t i = 0; i < saved.measurements.size(); ++i)
            EXPECT_NEAR(read.measurements[i], saved.measurements[i], 0.01f) << what << " measurement " << i;
    }

    QTemporaryDir m_Folder;
    std::unique_ptr<HeadlessMainFrame> m_Frame;
    std::unique_ptr<Tandrel::SampleGarment> m_Garment;
    QString m_SavedClothId;
};

} // namespace TandrelTest
