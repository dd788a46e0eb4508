// A list of patterns: the pattern editor's list, the cloth controller's and
// the selections'. It does not own its patterns, which are counted elements
// registered in the scene root.
#pragma once

#include "Ingredient/Scene/TransformerVector.h"
#include "PatternEditor/Patterns/Pattern.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <set>
#include <span>
#include <vector>

namespace Tandrel {

class DxfBlock;
class DxfModel;
class DxfPolyline;
class Image;
class Pan;
class PatternEditor;
class Texture;
struct AmxArrangement;
struct AmxPart;
struct AmxPlacement;
struct PacxPattern;

class PatternList : public TransformerVector<Pattern*> {
public:
    explicit PatternList(bool owns = false)
        : TransformerVector<Pattern*>(owns)
    {
    }

    // How a new pattern is registered in the scene root's pattern registry;
    // the scene root installs it.
    static void SetRegisterHook(std::function<void(Pattern*)> hook);
    static const std::function<void(Pattern*)>& GetRegisterHook();

    // Appends, registers, counts the pattern once and makes it a child of
    // the editor.
    void Add(Pattern* pattern, PatternEditor* editor);
    Pattern* FindByGid(std::int32_t gid) const;
    // Takes out (detaches, does not destroy) every pattern the current
    // selection deletes as a whole; the others keep their order.
    void RemoveDeletedPatterns();
    void SetModeFlag(bool flag);
    vec3 GetSelectedParticleCentre() const;
    // Centre of the union of the patterns' world boxes.
    vec2 GetBoundingBoxCenter() const;
    void CollectPatternTextures(std::vector<Texture*>& textures) const;
    // The images of every pattern's texture and of its print textures.
    void CollectTextures(std::set<Image*>& images) const;
    // The pattern count (int32), then each pattern's record; the caller
    // renumbers the editor's children first, as the seam records name
    // patterns by child index.
    void WriteBinary(FILE* file) const;
    void CopyTo(std::vector<Pattern*>& patterns) const;
    // The sum of the patterns' mesh vertex counts.
    std::uint32_t GetTotalVertexCount() const;

    // Pattern::Draw2D and Pattern::DrawPainter on each pattern in list order
    // (PatternDrawing.cpp).
    void Draw2D(std::uint32_t flags, std::uint8_t highlight, std::uint32_t mode) const;
    void DrawPainter(QPainter* painter, int reserved1, int reserved2, std::uint8_t highlight, std::uint32_t mode) const;

    // Each line's 3D lengths along its mesh points from the solver
    // positions (PatternMeshBookkeeping.cpp).
    void UpdateLineMeshPositions(std::span<const vec3> positions);

    // One "Pattern" element per pattern, in list order (PatternXml.cpp).
    void WritePacX(QXmlStreamWriter& writer, std::vector<std::int32_t>& writtenGids, std::uint32_t& gidCounter);

    // --- Loading (PatternListLoading.cpp) ---
    // Appends the patterns of a garment file's pattern list (binary from
    // version 50, text before); the last three values go to Pattern::Read.
    // Files before version 58 get their texture placements converted. A
    // count the bytes left cannot hold or a broken record ends the read
    // with false: the broken pattern is deleted, those read before it stay.
    bool Read(FILE* file, std::uint32_t version, PatternEditor* editor, const char* garmentPath, bool mergingIntoCloth,
        std::int32_t baseIndex);
    // One pattern per instance of every parsed "Pattern" element. A pattern
    // that does not build or validate (its messages shown) is deleted with
    // "Failed to load - Invalid Shape." naming the instance; the others are
    // added.
    void BuildFromPacX(const std::vector<PacxPattern>& patterns, PatternEditor* editor, float version);

    // --- Exchange imports (PatternListDxf.cpp, PatternListAmx.cpp) ---
    // The blocks of a loaded and sorted DXF model become patterns (with
    // internal shapes, base lines, grain line and notches) appended here,
    // and free shapes in the editor's free shape list. firstNewIndex is the
    // list's size before the import; the new patterns of a foreign AAMA
    // file are laid out in rows of five from it.
    void ImportDxfAama(PatternEditor* editor, DxfModel& model, std::size_t firstNewIndex);
    // One pattern per placement of each partner piece (the reader's
    // records), then the patterns from firstNewIndex on are centred on the
    // origin as a group.
    void ImportAmxParts(PatternEditor* editor, const std::vector<const AmxPart*>& parts, std::size_t firstNewIndex);

    // Validates the patterns in order; false at the first that fails, so at
    // most one message is shown (PatternValidation.cpp).
    bool ValidateAll(bool report) const;

    // --- Placement of groups of patterns (PatternListPlacement.cpp) ---
    // Each moves every pattern so that the list's mean becomes the value,
    // then re-arranges it with its own arrangement.
    static void ShiftArrangementPositionX(const PatternList& list, float value);
    static void ShiftArrangementPositionY(const PatternList& list, float value);
    static void ShiftArrangementOffset(const PatternList& list, float value);
    // Places the patterns at the arrangement point keeping their layout.
    static void SetArrangement(const PatternList& list, Arrangement arrangement);
    // Drops the hidden patterns of a partner-format import and places the
    // others at their named arrangement points. Records naming no pattern
    // of the list are skipped.
    void ApplyArrangementRecords(const std::vector<AmxArrangement>& records, PatternEditor* editor);

private:
    void ImportDxfBlock(PatternEditor* editor, const DxfModel& model, DxfBlock& block);
    void ImportDxfBlockWithoutOutline(PatternEditor* editor, DxfBlock& block);
    void ImportOwnDxfInnerLines(PatternEditor* editor, const DxfModel& model, const DxfBlock& block, Pattern* pattern);
    void ImportForeignDxfInnerLines(
        PatternEditor* editor, const DxfBlock& block, Pattern* pattern, const DxfPolyline& outline);
    // An internal shape when allowed and the pattern stays valid with it,
    // else a base line.
    void AddInternalShapeOrBaseLine(PatternEditor* editor, Pattern& pattern, const std::vector<vec2>& points,
        const std::vector<std::int32_t>& kinds, bool closed, bool mayBeInternal);
    void FinishDxfPattern(PatternEditor* editor, const DxfBlock& block, Pattern& pattern);
    void LayOutImportedPatterns(std::size_t firstNewIndex);
    void ImportAmxPart(PatternEditor* editor, const AmxPart& part);
    void AddAmxInternalShapes(Pattern& pattern, PatternEditor* editor, const AmxPart& part, const AmxPlacement& placement);
    void AddAmxBaseLines(Pattern& pattern, PatternEditor* editor, const AmxPart& part, const AmxPlacement& placement);
    void UnfoldAboutAmxLinkMarks(
        Pattern& pattern, PatternEditor* editor, const AmxPart& part, const AmxPlacement& placement);
    void CentreImportedPatterns(std::size_t firstNewIndex);
};

// Means over the list; 0 for an empty list.
float AverageArrangementPositionX(const PatternList& list);
float AverageArrangementPositionY(const PatternList& list);
float AverageArrangementOffset(const PatternList& list);
// The scene's surface that every pattern of the list names; null when they
// differ or the list is empty.
Pan* GetCommonArrangementSurface(const PatternList& list);

} // namespace Tandrel
