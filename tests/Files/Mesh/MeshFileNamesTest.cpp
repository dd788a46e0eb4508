/*
 * Runs two path helpers over tables of literal paths: SequenceFileName, which names the file of
 * one frame, and CompanionPath, which names a second file belonging to a first. Each failure
 * prints its input path, so a new case needs no more than a new row.
 */
#include "Files/Mesh/MeshFileNames.h"

#include <gtest/gtest.h>

namespace {

using namespace Tandrel;

struct NameCase {
    const char* path;
    // Counted from 0, while the name counts from 1: frame 41 gives 0000042.
    uint64_t frame;
    const char* expected;
};

TEST(MeshFileNames, SequenceNamesNumberFramesFromOneBeforeTheLastFourCharacters)
{
    const NameCase cases[] = {
        {"/out/shirt.obj", 0, "/out/shirt_0000001.obj"},
        {"/out/shirt.obj", 41, "/out/shirt_0000042.obj"},
        // More than seven digits widen the number rather than wrap it.
        {"/out/shirt.obj", 9999999, "/out/shirt_10000000.obj"},
        // The last four characters move whatever they are.
        {"shirt.ob", 0, "shir_0000001t.ob"},
        {"ab", 2, "_0000003ab"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(SequenceFileName(QString::fromUtf8(c.path), c.frame), QString::fromUtf8(c.expected)) << c.path;
}

TEST(MeshFileNames, CompanionsNeverTakeTheirFilesPlace)
{
    // Only the part after the last dot is replaced, so shirt.v1.mc keeps its ".v1". In the last
    // row a replacement would give back the input path itself, so the suffix is appended instead.
    const struct {
        const char* path;
        const char* suffix;
        const char* expected;
    } cases[] = {
        {"/out/shirt.obj", "mtl", "/out/shirt.mtl"},
        {"/out/shirt.v1.mc", "xml", "/out/shirt.v1.xml"},
        {"/out/shirt", "mtl", "/out/shirt.mtl"},
        {"shirt", "xml", "shirt.xml"},
        {"/out/shirt.xml", "xml", "/out/shirt.xml.xml"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompanionPath(QString::fromUtf8(c.path), QString::fromUtf8(c.suffix)), QString::fromUtf8(c.expected))
            << c.path;
}

} // namespace
