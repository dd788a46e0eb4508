/*
 * Writes the sample garment to DXF and PACX files in a temporary folder, reads them back and
 * checks that the result is identical. The same trip is repeated under a locale with a decimal
 * comma, and once to a path that cannot be written. The message box record is shared between
 * tests, so each one that runs through clears it at the end.
 */
#include "Files/ExchangeRoundTrip.h"

#include "Cloth/SampleGarment.h"
#include "Support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>

namespace {

using namespace Tandrel;

TEST(ExchangeRoundTrip, TheSampleSkirtComesBackFromDxfAndPacx)
{
    SampleGarment garment;
    QTemporaryDir folder;
    TandrelTest::MessageBoxes().Clear();
    const ExchangeRoundTrip dxf = RoundTripDxf(garment.GetEditor(), folder.filePath(QStringLiteral("skirt.dxf")));
    EXPECT_TRUE(dxf.IsIdentical()) << dxf.maxDeviation;
    EXPECT_EQ(dxf.patternsRead, 2u);
    const ExchangeRoundTrip pacx = RoundTripPacx(garment.GetEditor(), folder.filePath(QStringLiteral("skirt.pacx")));
    EXPECT_TRUE(pacx.IsIdentical()) << pacx.maxDeviation;
    EXPECT_EQ(pacx.patternsRead, 2u);
    // Both files were named; nothing else was written.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);
    TandrelTest::MessageBoxes().Clear();
}

TEST(ExchangeRoundTrip, NumbersKeepTheirPointUnderACommaLocale)
{
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    SampleGarment garment;
    QTemporaryDir folder;
    const QString dxf = folder.filePath(QStringLiteral("skirt.dxf"));
    // The results are only stored here and checked after the locale is reset. setlocale acts on
    // the whole process, so leaving early would pass the comma on to later tests.
    const bool dxfIdentical = RoundTripDxf(garment.GetEditor(), dxf).IsIdentical();
    const bool pacxIdentical = RoundTripPacx(garment.GetEditor(), folder.filePath(QStringLiteral("skirt.pacx"))).IsIdentical();
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_TRUE(dxfIdentical);
    EXPECT_TRUE(pacxIdentical);
    QFile file(dxf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // An identical round trip alone would not prove the point, since a comma both written and read
    // back could also match. The newlines on both sides require the number to fill its line.
    EXPECT_TRUE(text.contains("\n0.250000\n"));
    EXPECT_FALSE(text.contains("0,250000"));
    TandrelTest::MessageBoxes().Clear();
}

TEST(ExchangeRoundTrip, AFileThatCannotBeWrittenIsNoRoundTrip)
{
    SampleGarment garment;
    TandrelTest::MessageBoxes().Clear();
    const ExchangeRoundTrip result = RoundTripDxf(garment.GetEditor(), QStringLiteral("/nonexistent/folder/skirt.dxf"));
    EXPECT_FALSE(result.written);
    EXPECT_FALSE(result.IsIdentical());
    TandrelTest::MessageBoxes().Clear();
}

} // namespace
