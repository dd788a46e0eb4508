// What the mesh-file tests share: a private folder for the files a test
// writes, the recorded message boxes cleared before and after, and the
// committed fixtures of tests/data/mesh.
#pragma once

#include "Support/TestEnvironment.h"
#include "Support/TestFiles.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace TandrelTest {

class MeshFileTest : public ::testing::Test {
protected:
    void SetUp() override { MessageBoxes().Clear(); }
    void TearDown() override { MessageBoxes().Clear(); }

    // A file of the folder holding the bytes; its path.
    QString Write(const QString& name, const std::string& bytes)
    {
        const QString path = m_Folder.filePath(name);
        WriteFileBytes(path, bytes);
        return path;
    }
    QString PathOf(const QString& name) const { return m_Folder.filePath(name); }
    static QString Fixture(const char* name)
    {
        return DataFolder() + QStringLiteral("/mesh/") + QString::fromUtf8(name);
    }
    // The texts of the message boxes shown since the last call.
    static std::vector<QString> TakeMessages()
    {
        std::vector<QString> texts = MessageTexts();
        MessageBoxes().Clear();
        return texts;
    }

    QTemporaryDir m_Folder;
};

} // namespace TandrelTest
