// One of the program's own avatars (Data/Model/Avatar/Body/NAME) loaded
// into a clean scene root the way the program loads it, and the figures the
// avatar tests take of its skinned body.
#pragma once

#include "Avatar/Avatar.h"
#include "Avatar/AvatarSet.h"
#include "Avatar/SkinController.h"
#include "Ingredient/Content/RenderFixtures.h"
#include "Ingredient/Scene/Library.h"
#include "Support/TestEnvironment.h"

#include "Avatar/BodySection.h"

#include <QFile>
#include <QTemporaryDir>
#include <QString>

#include <algorithm>

namespace TandrelTest {

inline QString AvatarFolder(const QString& name)
{
    return DataFolder() + QStringLiteral("/../../Data/Model/Avatar/Body/") + name;
}

inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline const char* const kShippedAvatars[] = {"woman_west", "woman_east", "man_west", "man_east", "kid"};

class ShippedAvatarTest : public SceneTest {
protected:
    void TearDown() override
    {
        Tandrel::g_Library.GetAvatar().Clear();
        SceneTest::TearDown();
    }

    bool LoadAvatar(const QString& name)
    {
        m_Name = name;
        return Tandrel::LoadAvatarFromFolder(AvatarFolder(name), name);
    }
    QString AvatarFile(const char* suffix) const { return AvatarFolder(m_Name) + QLatin1Char('/') + m_Name + QLatin1String(suffix); }

    static Tandrel::Avatar& TheAvatar() { return Tandrel::g_Library.GetAvatar(); }
    static Tandrel::SkinController* MainSkin() { return TheAvatar().GetMainSkinController(); }

    // The highest skinned vertex (mm).
    static float SkinTop()
    {
        float top = -1e9f;
        for (const vec3& p : MainSkin()->m_Positions)
            top = std::max(top, p.y);
        return top;
    }
    // The girth of the skinned torso at the height.
    static double TorsoGirth(float height)
    {
        const Tandrel::SkinController* skin = MainSkin();
        return SectionGirth(skin->m_Positions.data(), skin->m_Indices.data(), skin->GetIndexCount() / 3, height, 220.0f,
            0.0f, CentreZ(height));
    }
    // The mean z of the skin near the height, so the section is centred on
    // the body.
    static float CentreZ(float height)
    {
        double sum = 0.0;
        int count = 0;
        for (const vec3& p : MainSkin()->m_Positions) {
            if (std::abs(p.y - height) < 10.0f && std::abs(p.x) < 150.0f) {
                sum += p.z;
                ++count;
            }
        }
        return count ? static_cast<float>(sum / count) : 0.0f;
    }

    QString m_Name;
};

// woman_west loaded before each test, the message boxes cleared, and a
// private folder for the files a test writes.
class WomanWestTest : public ShippedAvatarTest {
protected:
    void SetUp() override
    {
        ShippedAvatarTest::SetUp();
        ASSERT_TRUE(m_Folder.isValid());
        ASSERT_TRUE(LoadAvatar(QStringLiteral("woman_west")));
        MessageBoxes().Clear();
    }
    QString Temp(const char* name) const { return m_Folder.filePath(QLatin1String(name)); }
    static QString LastMessage()
    {
        return MessageBoxes().Messages().empty() ? QString() : MessageBoxes().Messages().back().text;
    }

    QTemporaryDir m_Folder;
};

} // namespace TandrelTest
