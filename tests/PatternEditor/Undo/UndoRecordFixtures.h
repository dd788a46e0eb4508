// Undo records for the stack and change-level tests: a record of a chosen
// level that marks one shape (or none, like a list change) and counts its
// undo and redo calls.
#pragma once

#include "PatternEditor/Undo/UnReFunction.h"

namespace TandrelTest {

class MarkingRecord : public Tandrel::UnReFunction {
public:
    MarkingRecord(int level, Tandrel::Shape2D* shape, int* destroyed = nullptr, bool refresh = false)
        : m_Level(level)
        , m_Shape(shape)
        , m_Destroyed(destroyed)
    {
        m_Refresh = refresh;
    }
    ~MarkingRecord() override
    {
        if (m_Destroyed)
            ++*m_Destroyed;
    }

    void Undo(Tandrel::PatternEditor*) override { ++m_Undos; }
    void Redo(Tandrel::PatternEditor*) override { ++m_Redos; }
    int GetUpdateLevel() override { return m_Level; }
    int MarkUpdateLevel() override
    {
        ++m_Marks;
        MarkShape(m_Shape, m_Level);
        return m_Level;
    }

    int m_Undos = 0;
    int m_Redos = 0;
    int m_Marks = 0;

private:
    int m_Level;
    Tandrel::Shape2D* m_Shape;
    int* m_Destroyed;
};

} // namespace TandrelTest
