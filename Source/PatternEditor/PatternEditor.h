// The 2D editing node of the pattern window: the scene root finds it among
// its root node's children, and new seam-line pairs take their colours from
// the scene root's palette by the editor's ever-growing index. A child of
// the scene root's root node, deleted by whoever removes it from there.
#pragma once

#include "Ingredient/Transformer2D.h"

namespace Tandrel {

class PatternEditor : public Transformer2D {
public:
    PatternEditor() = default;
    ~PatternEditor() override = default;
};

} // namespace Tandrel
