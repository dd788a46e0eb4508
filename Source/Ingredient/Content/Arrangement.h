// An arrangement point: a named spot on an arrangement board (Pan), in
// normalised board coordinates with an outward offset and an orientation,
// where a pattern is placed before simulation. The scene root owns the
// default points in its arrangement list; every pattern holds one by value
// as its own placement. Points name their board and never hold it.
#pragma once

#include "Ingredient/Scene/Element.h"
#include "Ingredient/Scene/SuperVector.h"

#include <QString>

#include <cstdint>
#include <cstdio>

class QXmlStreamWriter;

namespace Tandrel {

class Pan;

class Arrangement : public Element {
public:
    // How the pattern placement lays a pattern on the board.
    enum ArrangementType : int32_t {
        ArrangementFlat = 0,
        // The pattern follows the curve of the board.
        ArrangementCurved = 1,
    };

    // The type new and reset points take: the scene root installs a source
    // reading its preference; without one points are curved.
    using DefaultTypeSource = ArrangementType (*)();
    static void SetDefaultTypeSource(DefaultTypeSource source);
    static ArrangementType DefaultType();

    Arrangement();
    Arrangement(const Arrangement& other) = default;
    Arrangement& operator=(const Arrangement& other) = default;
    ~Arrangement() override = default;

    // Back to the state of a new point.
    void Reset();
    // Name, board name and position (x, y, offset); type, orientation and
    // flags stay.
    void CopyPlacement(const Arrangement& other);

    const QString& GetBoardName() const { return m_BoardName; }
    void SetBoardName(const QString& name) { m_BoardName = name; }
    ArrangementType GetArrangementType() const { return m_Type; }
    void SetArrangementType(ArrangementType type) { m_Type = type; }
    // Normalised arc position along the board.
    float GetPositionX() const { return m_PositionX; }
    void SetPositionX(float x) { m_PositionX = x; }
    // Normalised height on the board.
    float GetPositionY() const { return m_PositionY; }
    void SetPositionY(float y) { m_PositionY = y; }
    // Distance outwards from the board surface (millimetres).
    float GetOffset() const { return m_Offset; }
    void SetOffset(float offset) { m_Offset = offset; }
    // Degrees.
    float GetOrientation() const { return m_Orientation; }
    void SetOrientation(float degrees) { m_Orientation = degrees; }
    bool IsUpDownReverse() const { return m_UpDownReverse; }
    void SetUpDownReverse(bool reverse) { m_UpDownReverse = reverse; }
    bool IsLeftRightReverse() const { return m_LeftRightReverse; }
    void SetLeftRightReverse(bool reverse) { m_LeftRightReverse = reverse; }
    bool IsVisible() const { return m_Visible; }
    void SetVisible(bool visible) { m_Visible = visible; }

    // Applies an arrangement entry of an exchange file (fields name, type,
    // upDownReverse, leftRightReverse, positionX, positionY, orientation,
    // offset): the position is that of the last default point of the same
    // name, moved by the entry's positionX and positionY, and the board is
    // that point's; without such a point the position is the entry's own
    // and the board name empty.
    template <typename Record> void SetFromRecord(const Record& record, const SuperVector<Arrangement*>& defaults)
    {
        ApplyRecord(record.name, static_cast<ArrangementType>(record.type), record.upDownReverse,
            record.leftRightReverse, record.positionX, record.positionY, record.orientation, record.offset, defaults);
    }

    // A disk of the radius on the board of the point's name (the first of the
    // boards whose name matches ignoring case), under the element id as pick
    // name; nothing without such a board.
    void Draw(float radius, const SuperVector<Pan*>& boards) const;

    // The binary record; the visible flag is not stored.
    bool Write(FILE* file) const;
    // The binary record from version 50, the older text record before it.
    // False, with the point unchanged, when the record is cut short, holds a
    // text count larger than what is left, or a number that is not finite.
    bool Read(FILE* file, unsigned version);
    // The "Arrangement" element of the exchange garment format.
    void WriteXml(QXmlStreamWriter& writer) const;

private:
    bool ReadBinary(FILE* file);
    bool ReadText(FILE* file, unsigned version);
    void ApplyRecord(const QString& name, ArrangementType type, bool upDownReverse, bool leftRightReverse, float dx,
        float dy, float orientation, float offset, const SuperVector<Arrangement*>& defaults);

    QString m_BoardName;
    ArrangementType m_Type;
    float m_PositionX = 0;
    float m_PositionY = 0;
    float m_Offset = 0;
    float m_Orientation = 0;
    bool m_UpDownReverse = false;
    bool m_LeftRightReverse = false;
    bool m_Visible = true;
};

} // namespace Tandrel
