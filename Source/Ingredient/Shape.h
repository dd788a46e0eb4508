// A 3D mesh with its vertex sources and index lists. Owned by the scene
// root's shape list; render shapes and skins count themselves in its
// reference count.
#pragma once

#include "Ingredient/Element.h"

namespace Tandrel {

class Shape : public Element {
public:
    Shape() { SetType(ElementTypeShape); }
    ~Shape() override = default;
};

} // namespace Tandrel
