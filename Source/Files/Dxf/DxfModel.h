// The holder of one DXF import: constructed with the import options (the
// unit factor and "Swap cutting line and sewing line"), loaded from a file
// into its drawing, sorted into one DxfBlock per pattern piece by
// ImportDrawing, read by PatternList::ImportDxfAama and destroyed. It owns
// its drawing and its records.
#pragma once

#include "Files/Dxf/DxfBlock.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace Tandrel {

struct DxfDrawing;
struct DxfEntityHeader;
union DxfEntityPayload;
struct DxfVertexData;

class DxfModel {
public:
    DxfModel(float unitFactor, bool swapCutAndSew);
    DxfModel(const DxfModel&) = delete;
    DxfModel& operator=(const DxfModel&) = delete;
    ~DxfModel();

    // Clears the author text and reads the file into the drawing; false
    // when it cannot be opened or read (files of 2 GiB or more included),
    // and for a binary DXF file, which is not read (IsBinary).
    bool LoadFile(const QString& path);
    // The same from an open, seekable stream.
    bool LoadStream(FILE* file);
    // The last file given to LoadFile or LoadStream opens as binary DXF.
    bool IsBinary() const { return m_binary; }
    // Fills m_blocks from the drawing: one record per block with entities
    // and per top-level entity with a POLYLINE of an unclassified layer,
    // the author and version texts, then joins and marks the polylines.
    void ImportDrawing();
    // No block holds a boundary or a sew polyline.
    bool IsNonAama() const;
    // Some block holds a polyline of two or more points or a circle, from
    // which the pattern import makes a line; after ImportDrawing.
    bool HasImportableLines() const;

    // The file's "Author" text.
    QString m_author;
    // From the "Version" text; 0 without one.
    std::int32_t m_version = 0;
    bool m_swapCutAndSew = false;
    // The author text names this program.
    bool m_ownFile = false;
    // Every imported coordinate is multiplied by it.
    float m_scale = 1.0f;
    DxfDrawing* m_drawing = nullptr;
    std::vector<DxfBlock> m_blocks;
    // The top-level entities that gave nothing, by entity name: every kind
    // but TEXT, INSERT (whose block is read in its own coordinates) and the
    // POLYLINE that makes a record, and what the reader did not store;
    // filled by ImportDrawing.
    std::map<std::string, std::uint32_t> m_notImported;

private:
    bool m_binary = false;
    // The scaled coordinate; 0 when the product is not a finite float.
    float Scaled(double value) const;
    void CollectLayerPolylines(DxfBlock& block, const DxfVertexData* vertices, std::int32_t count,
        std::int32_t flags, std::int32_t layer, std::int32_t roleMark) const;
    void AddLineEntity(std::int32_t layer, DxfBlock& block, double x1, double y1, double x2, double y2) const;
    void AddBlockEntity(DxfBlock& block, const DxfEntityHeader& header, const DxfEntityPayload& payload) const;
    void ReadTopLevelEntity(DxfBlock& block, const DxfEntityHeader& header, const DxfEntityPayload& payload);
    void ReadTextEntity(const char* text);
    void FinishBlocks();
};

} // namespace Tandrel
