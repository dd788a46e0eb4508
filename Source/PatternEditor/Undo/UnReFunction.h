// The base of every undo record: one edit of patterns, seams, shapes, pins,
// textures, the selection or a property, able to undo and redo itself and
// to say how much of the simulated garment the edit made stale. A record is
// made with new by the editing code and handed to PatternEditor::PushUndo
// once; from then on the editor's undo stack owns it and deletes it when a
// later push discards it or the editor is cleared.
#pragma once

namespace Tandrel {

class PatternEditor;
class Shape2D;

class UnReFunction {
public:
    // Update levels: what the simulated garment needs after an edit.
    static constexpr int LEVEL_NONE = 0;
    // A whole shape moved; a pattern needs nothing, an inner shape or print
    // texture makes its pattern be meshed again.
    static constexpr int LEVEL_MOVED = 1;
    // A whole shape rotated; treated as LEVEL_MOVED.
    static constexpr int LEVEL_ROTATED = 2;
    // An outline changed: re-mesh and rebuild the cloth.
    static constexpr int LEVEL_OUTLINE = 3;
    // Topology or a list changed: re-mesh and rebuild everything.
    static constexpr int LEVEL_TOPOLOGY = 4;

    UnReFunction() = default;
    UnReFunction(const UnReFunction&) = delete;
    UnReFunction& operator=(const UnReFunction&) = delete;
    virtual ~UnReFunction() = default;

    // Called only on the record at the current undo index (Undo) or just
    // above it (Redo), so the two alternate, starting with Undo. The editor
    // may have no main frame; records then skip the window refresh.
    virtual void Undo(PatternEditor* editor);
    virtual void Redo(PatternEditor* editor);
    // The record's level, 0 to 4; marks nothing.
    virtual int GetUpdateLevel();
    // Writes the record's level into every shape it touched and returns
    // it. The stack calls it again and again on the same record, in any
    // order relative to Undo and Redo, so a second call must change nothing
    // the first did not. The base marks nothing.
    virtual int MarkUpdateLevel();

    // The editor rebuilds the scene tree after undoing or redoing a record
    // that asks for it.
    bool NeedsSceneTreeRefresh() const { return m_Refresh; }

    // Raises the pending level of the shape: levels 1 to 3 only when higher
    // than what is pending there, 4 always. A null shape is skipped.
    static void MarkShape(Shape2D* shape, int level);

protected:
    bool m_Refresh = false;
};

} // namespace Tandrel
