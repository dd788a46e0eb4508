// The outside renderer's stand-in for the render tests: the script
// tests/data/octane/stand-in-renderer.sh, which writes the arguments it was
// started with into a file of this object's folder and renders nothing.
#pragma once

#include "Support/TestEnvironment.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace TandrelTest {

class StandInRenderer {
public:
    StandInRenderer()
    {
        EXPECT_TRUE(m_Folder.isValid());
        qputenv(kRecordVariable, Record().toLocal8Bit());
    }
    ~StandInRenderer() { qunsetenv(kRecordVariable); }
    StandInRenderer(const StandInRenderer&) = delete;
    StandInRenderer& operator=(const StandInRenderer&) = delete;

    static QString Program() { return DataFolder() + QStringLiteral("/octane/stand-in-renderer.sh"); }
    // A copy of the script that may not be run.
    QString NotExecutableCopy() const
    {
        const QString copy = m_Folder.filePath(QStringLiteral("not-executable.sh"));
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(Program(), copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        return copy;
    }
    QString Output() const { return m_Folder.filePath(QStringLiteral("render.png")); }
    QString Folder() const { return m_Folder.path(); }
    void Forget() const { QFile::remove(Record()); }

    // The arguments once the renderer has run, or nothing after the wait.
    QStringList Arguments(int waitMilliseconds) const
    {
        QDeadlineTimer deadline(waitMilliseconds);
        while (!QFile::exists(Record()) && !deadline.hasExpired())
            QTest::qWait(20);
        QFile file(Record());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList arguments = QString::fromUtf8(file.readAll()).split(QLatin1Char('\0'));
        arguments.removeLast();
        return arguments;
    }

private:
    static constexpr const char* kRecordVariable = "TANDREL_RENDERER_RECORD";
    QString Record() const { return m_Folder.filePath(QStringLiteral("arguments")); }

    QTemporaryDir m_Folder;
};

} // namespace TandrelTest
