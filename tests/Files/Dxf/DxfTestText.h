// Small DXF texts built group by group, and a drawing read from one through
// a memory stream.
#pragma once

#include "Files/Dxf/DxfDrawing.h"
#include "Files/Dxf/DxfFileReader.h"

#include <cstdio>
#include <memory>
#include <string>

namespace TandrelTest {

// DxfDrawingDestroy is the counterpart of the DxfDrawingCreate call in ReadDxfText, so the pointer
// needs this deleter in place of a plain delete. unique_ptr does not invoke it for a null pointer.
struct DrawingDeleter {
    void operator()(Tandrel::DxfDrawing* drawing) const { Tandrel::DxfDrawingDestroy(drawing); }
};
using DrawingPtr = std::unique_ptr<Tandrel::DxfDrawing, DrawingDeleter>;

// One group as other programs write it: the code right-aligned in three
// columns.
inline std::string Group(int code, const std::string& value)
{
    std::string codeText = std::to_string(code);
    // Code 0 gets two spaces, 70 gets one and 250 none. The size is tested before the subtraction
    // because it is unsigned: a code of four characters would otherwise wrap to a huge padding
    // length.
    return std::string(codeText.size() < 3 ? 3 - codeText.size() : 0, ' ') + codeText + "\n" + value + "\n";
}

inline std::string Section(const std::string& name, const std::string& body)
{
    return Group(0, "SECTION") + Group(2, name) + body + Group(0, "ENDSEC");
}

// The layer names come as one comma-separated string, and each becomes a LAYER record in the same
// table. An empty string gives a table without records.
inline std::string LineTypeAndLayerTables(const std::string& layers)
{
    std::string tables = Group(0, "TABLE") + Group(2, "LTYPE") + Group(70, "1") + Group(0, "LTYPE")
        + Group(2, "CONTINUOUS") + Group(70, "0") + Group(0, "ENDTAB");
    tables += Group(0, "TABLE") + Group(2, "LAYER") + Group(70, "1");
    std::size_t start = 0;
    // For "A,B" the first pass finds the comma at 1, takes "A" and moves start to 2; the second
    // finds none, takes "B" and sets start to the size, which ends the loop. A trailing comma adds
    // no record, but two commas in a row add one with an empty name.
    while (start < layers.size()) {
        const std::size_t end = layers.find(',', start);
        const std::string name = layers.substr(start, end == std::string::npos ? std::string::npos : end - start);
        tables += Group(0, "LAYER") + Group(2, name) + Group(70, "0") + Group(62, "7") + Group(6, "CONTINUOUS");
        start = end == std::string::npos ? layers.size() : end + 1;
    }
    return Section("TABLES", tables + Group(0, "ENDTAB"));
}

inline std::string Block(const std::string& name, const std::string& entities)
{
    return Group(0, "BLOCK") + Group(8, "0") + Group(2, name) + Group(70, "0") + Group(10, "0.0") + Group(20, "0.0")
        + entities + Group(0, "ENDBLK");
}

// An empty vertexLayer leaves group 8 out of the vertices, and a negative roleMark leaves out
// group 250, so a test can build a polyline without them. A roleMark of 0 is still written.
inline std::string PolylineText(const std::string& layer, const std::string& vertexLayer,
    std::initializer_list<std::pair<double, double>> points, int flags, int roleMark = -1)
{
    std::string text = Group(0, "POLYLINE") + Group(8, layer) + Group(66, "1") + Group(70, std::to_string(flags));
    if (roleMark >= 0)
        text += Group(250, std::to_string(roleMark));
    for (const auto& [x, y] : points) {
        text += Group(0, "VERTEX");
        if (!vertexLayer.empty())
            text += Group(8, vertexLayer);
        // std::to_string writes six decimals, so 0.25 becomes "0.250000" and finer digits are
        // lost.
        text += Group(10, std::to_string(x)) + Group(20, std::to_string(y));
    }
    return text + Group(0, "SEQEND");
}

inline std::string PointText(const std::string& layer, double x, double y, double angle)
{
    return Group(0, "POINT") + Group(8, layer) + Group(10, std::to_string(x)) + Group(20, std::to_string(y))
        + Group(50, std::to_string(angle));
}

inline std::string LineText(const std::string& layer, double x1, double y1, double x2, double y2)
{
    return Group(0, "LINE") + Group(8, layer) + Group(10, std::to_string(x1)) + Group(20, std::to_string(y1))
        + Group(11, std::to_string(x2)) + Group(21, std::to_string(y2));
}

inline std::string TextEntity(const std::string& text)
{
    return Group(0, "TEXT") + Group(8, "1") + Group(10, "0.0") + Group(20, "0.0") + Group(40, "1.0") + Group(1, text);
}

// Reads the text with DxfReadStream; the result of the read in read.
inline DrawingPtr ReadDxfText(const std::string& text, bool* read = nullptr)
{
    DrawingPtr drawing(Tandrel::DxfDrawingCreate());
    // fmemopen takes a pointer to non-const memory, hence the copy. The stream works directly on
    // this buffer, so it has to be closed before the buffer goes out of scope.
    std::string buffer = text;
    FILE* stream = fmemopen(buffer.data(), buffer.size(), "rb");
    const bool ok = Tandrel::DxfReadStream(drawing.get(), stream, 0);
    if (stream != nullptr)
        std::fclose(stream);
    // The drawing is returned even when the read failed; only this flag tells the two apart.
    if (read != nullptr)
        *read = ok;
    return drawing;
}

} // namespace TandrelTest
