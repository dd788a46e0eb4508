// The garment the seeds are written from: the program's sample skirt at a
// coarse particle distance (two meshed panels, two side seams, the cloth
// built from them) and beside it a pattern that holds one of everything a
// pattern record can carry: every curve kind, a hole, an inner line with a
// fold, a base line, a print, a memo, pins and notches.
//
// Records() builds it once per process, writes every record kind the
// targets read, and lets it go again; the targets take their seeds, and
// the fixed context some readers need (the patterns a seam names), from
// those bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TandrelFuzz {

struct SeedRecords {
    static constexpr std::uint32_t Version = 75;
    // Coarse: small records, quick to read.
    static constexpr float ParticleDistance = 90.0f;

    // The pattern of everything, piece by piece.
    std::string points;
    std::vector<std::string> lines; // each: its shape's point list, then the line
    std::string lineList; // the point list, then the line list
    std::string pins;
    std::string memos; // count, then the memo records
    std::string shape; // the outline shape record
    std::string internalShapes; // the shape list of the hole and the inner line
    std::string baseLines;
    std::string prints;
    std::string dynamics;
    // Every pattern record (front, back, everything).
    std::vector<std::string> patterns;
    std::string patternList; // count, then the pattern records
    std::vector<std::string> seamLines;
    std::vector<std::string> seamPairs;
    std::string seamPairList;
    std::string solverState; // empty when the cloth did not build
    std::string solverSettings; // the settings line
    std::string clothRecord; // solver block, then the measurement flag
    std::string emptyClothRecord; // as written without a cloth
    // Garment files: version, save format, cloth id, patterns, seams and
    // the cloth record, with and without a cloth.
    std::string garment;
    std::string garmentWithoutCloth;
};

const SeedRecords& Records();

} // namespace TandrelFuzz
