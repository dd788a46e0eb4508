// A garment with a recorded animation, for the mesh exports and the cache
// imports: two sewn squares (tests/Cloth) with their render shape in a
// scene with a current context, and a recording whose frame k moves every
// vertex of the garment by (0, 0, k) mm at k / 30 s. Files go to a private
// folder; the message boxes are cleared before and after.
#pragma once

#include "Cloth/ClothController.h"
#include "Files/Mesh/MeshExportOptions.h"
#include "Ingredient/Animation/DeformableBodyAnimation.h"
#include "Ingredient/Content/MatShape.h"

#include "Cloth/ClothFixtures.h"
#include "Ingredient/Content/RenderFixtures.h"
#include "Support/TestEnvironment.h"
#include "Support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace TandrelTest {

class RecordedGarmentTest : public SceneTest {
protected:
    static constexpr float kFrameTime = 1.0f / 30.0f;

    void SetUp() override
    {
        SceneTest::SetUp();
        MessageBoxes().Clear();
        m_Garment = std::make_unique<TwoSquareGarment>(m_Layout);
        m_Cloth = &m_Garment->Build();
        m_Render = m_Cloth->CreateClothShape(false, Tandrel::ClothControllerDisplayState());
        m_Rest = m_Cloth->m_Positions;
    }
    void TearDown() override
    {
        m_Recording.reset();
        m_Garment.reset();
        MessageBoxes().Clear();
        SceneTest::TearDown();
    }

    // Frames 0 to count - 1; the garment is back at rest afterwards.
    Tandrel::DeformableBodyAnimation& Record(int count)
    {
        m_Recording = std::make_unique<Tandrel::DeformableBodyAnimation>(m_Cloth);
        for (int k = 0; k < count; ++k) {
            m_Cloth->m_Positions = Moved(k);
            m_Recording->RecordFrame(static_cast<float>(k) * kFrameTime);
        }
        m_Cloth->m_Positions = m_Rest;
        std::fflush(m_Recording->GetCacheFile());
        return *m_Recording;
    }
    std::vector<vec3> Moved(int k) const
    {
        std::vector<vec3> positions = m_Rest;
        for (vec3& p : positions)
            p.z += static_cast<float>(k);
        return positions;
    }

    QString PathOf(const QString& name) const { return m_Folder.filePath(name); }
    std::string Bytes(const QString& name) const { return FileBytes(PathOf(name)); }
    QStringList Files() const { return QDir(m_Folder.path()).entryList(QDir::Files, QDir::Name); }
    static std::vector<QString> TakeMessages()
    {
        std::vector<QString> texts = MessageTexts();
        MessageBoxes().Clear();
        return texts;
    }

    TwoSquareGarment::Layout m_Layout = TwoSquareGarment::SewnEdge;
    std::unique_ptr<TwoSquareGarment> m_Garment;
    Tandrel::ClothController* m_Cloth = nullptr;
    Tandrel::MatShape* m_Render = nullptr;
    std::vector<vec3> m_Rest;
    std::unique_ptr<Tandrel::DeformableBodyAnimation> m_Recording;
    Tandrel::MeshExportOptions m_Options;
    QTemporaryDir m_Folder;
};

} // namespace TandrelTest
