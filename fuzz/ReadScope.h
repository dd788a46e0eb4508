// What a reader of patterns and seams reads into, released the way the scene
// root releases a garment when the input is done: a pattern editor whose
// patterns and seam-line pairs lose their counts and are deleted with the
// scope, while the editor still exists.
#pragma once

#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"

namespace TandrelFuzz {

class EditorScope {
public:
    EditorScope() = default;
    EditorScope(const EditorScope&) = delete;
    EditorScope& operator=(const EditorScope&) = delete;
    ~EditorScope()
    {
        Tandrel::PatternList& patterns = m_Editor.GetPatternList();
        Tandrel::SeamLinePairList& pairs = m_Editor.GetSeamLinePairList();
        for (Tandrel::SeamLinePair* pair : pairs)
            pair->ReleaseReference();
        for (Tandrel::Pattern* pattern : patterns) {
            m_Editor.RemoveChild(pattern);
            pattern->ReleaseReference();
        }
        pairs.Clear();
        patterns.Clear();
        Tandrel::g_Library.DeleteUnreferencedAssets();
    }

    Tandrel::PatternEditor& Editor() { return m_Editor; }

    // The seed garment's patterns (and, when asked, its seam-line pairs)
    // read into the editor with the current version, as the garment reader
    // has them before the records that name them. False when they do not
    // read, which the replays of the seeds would show at once.
    bool ReadSeedGarment(bool withPairs);

private:
    Tandrel::PatternEditor m_Editor;
};

} // namespace TandrelFuzz
