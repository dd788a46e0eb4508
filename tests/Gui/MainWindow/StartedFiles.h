// The program as a user starts it (StartedProgram) with a folder of the
// test's own and what the tests of its files share: the save question
// answered No, a scene prop imported through the menu, the working folder's
// files with their bytes, and archives unpacked and packed again, as a
// fixture's members are changed.
#pragma once

#include "MainWindow/StartedProgram.h"

#include "Common/Paths.h"
#include "Common/TDFileInfo.h"
#include "Common/ZipArchive.h"
#include "Dialogs/Files/DialogImportOBJ.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <map>
#include <random>

namespace TandrelTest {

inline const char* const kSaveQuestion = "File not saved. Do you want to save?";

class StartedFiles : public StartedProgram {
protected:
    void SetUp() override
    {
        StartedProgram::SetUp();
        ASSERT_TRUE(m_Folder.isValid());
        m_Dialogs.Answer(QString::fromLatin1(kSaveQuestion), QDialogButtonBox::No);
    }
    QString InFolder(const QString& name) const { return m_Folder.filePath(name); }
    // A copy of a COLLADA prop imported by File › Import › Scene Prop, its
    // options accepted.
    QString ImportBoxProp()
    {
        const QString prop = InFolder(QStringLiteral("box.dae"));
        EXPECT_TRUE(QFile::copy(QStringLiteral(TANDREL_TEST_DATA_DIR "/avatar/box.dae"), prop));
        PickFile(prop);
        m_Dialogs.Act("DialogImportOBJ", [](QDialog& dialog) {
            static_cast<DialogImportOBJ&>(dialog).buttonBox->button(QDialogButtonBox::Ok)->click();
            return dialog.result();
        });
        m_Dialogs.Clear();
        Window().actionEnvironment->trigger();
        return prop;
    }
    static Tandrel::ClothController* Cloth() { return Tandrel::g_Library.GetClothController(); }
    static QString AvatarName()
    {
        const Tandrel::Transformer3D* root = Tandrel::g_Library.GetAvatar().GetSkinRoot();
        return root != nullptr && !root->GetChildren().IsEmpty() ? root->GetChildren()[0]->GetName() : QString();
    }
    bool HasMessageStarting(const QString& text) const
    {
        for (const QString& message : m_Dialogs.MessageTexts()) {
            if (message.startsWith(text))
                return true;
        }
        return false;
    }
    static QByteArray Bytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static bool Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }
    // The shipped avatar set with hair and shoes, through File > Load Avatar.
    void LoadAvatarWithHairAndShoes()
    {
        PickFile(Tandrel::GetApplicationDirPath() + QStringLiteral("Model/Avatar/AVT/woman_east_V0_1_9.avt"));
        Window().action_LoadAvatar->trigger();
        for (const Tandrel::SceneFile accessory :
            {Tandrel::SceneFileAccessory0, Tandrel::SceneFileAccessory1, Tandrel::SceneFileAccessory2}) {
            const QString path = Tandrel::g_Library.GetFileRecord(accessory).FilePath();
            ASSERT_TRUE(path.startsWith(Tandrel::GetTempFolderPath())) << path.toStdString();
        }
    }
    // The archive's entries, unpacked into a folder of their own (never
    // over the files of the loaded scene).
    QStringList Unpacked(const QString& archive)
    {
        const QString folder = m_Runtime.filePath(QStringLiteral("unpacked-%1").arg(++m_Unpacks));
        const QString copy = folder + QLatin1Char('/') + QFileInfo(archive).fileName();
        QStringList entries;
        EXPECT_TRUE(QDir().mkpath(folder) && QFile::copy(archive, copy));
        EXPECT_TRUE(Tandrel::UnzipArchive(copy, entries, false)) << archive.toStdString();
        return entries;
    }
    static QStringList Names(const QStringList& paths)
    {
        QStringList names;
        for (const QString& path : paths)
            names.append(QFileInfo(path).fileName());
        return names;
    }
    QStringList FolderEntries() const
    {
        return QDir(m_Folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }
    // The archive unpacked into a folder of its own, its members in archive
    // order: a fixture's parts, changed and packed again by Pack.
    QStringList Unpack(const QString& archive, const QString& folder)
    {
        const QString copy = InFolder(folder) + QLatin1Char('/') + QFileInfo(archive).fileName();
        QStringList members;
        if (!QDir().mkpath(InFolder(folder)) || !QFile::copy(archive, copy)
            || !Tandrel::UnzipArchive(copy, members, false))
            return {};
        QFile::remove(copy);
        return members;
    }
    static QString Member(const QStringList& members, const QString& suffix)
    {
        for (const QString& member : members) {
            if (member.endsWith(suffix))
                return member;
        }
        return {};
    }
    bool Pack(const QString& archive, const QStringList& members)
    {
        QFile::remove(archive);
        return Tandrel::ZipFiles(archive, members);
    }
    static QByteArray Noise(unsigned seed)
    {
        std::mt19937 random(seed);
        QByteArray noise(4096, '\0');
        for (char& byte : noise)
            byte = static_cast<char>(random() % 256);
        // Neither a zip nor a gzip file.
        noise[0] = 'x';
        return noise;
    }
    // Every file of the program's working folder and the folders in it,
    // where the loaded scene's files are, by its path there, with its bytes.
    static std::map<QString, QByteArray> WorkingFiles()
    {
        const QDir working(Tandrel::GetTempFolderPath());
        std::map<QString, QByteArray> files;
        QDirIterator all(working.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (all.hasNext()) {
            const QString file = all.next();
            files[working.relativeFilePath(file)] = Bytes(file);
        }
        return files;
    }
    static QString RecordName(Tandrel::SceneFile file) { return Tandrel::g_Library.GetFileRecord(file).FileName(); }

    QTemporaryDir m_Folder;
    int m_Unpacks = 0;
};

} // namespace TandrelTest
