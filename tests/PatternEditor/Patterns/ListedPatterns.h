#pragma once

#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Patterns/PatternList.h"

namespace TandrelTest {

// Releases the patterns a list added under the editor, as the scene root
// would, and empties the list.
inline void ReleaseListedPatterns(Tandrel::PatternList& list, Tandrel::PatternEditor& editor)
{
    for (Tandrel::Pattern* pattern : list) {
        editor.RemoveChild(pattern);
        pattern->ReleaseReference();
        delete pattern;
    }
    list.Clear();
}

} // namespace TandrelTest
