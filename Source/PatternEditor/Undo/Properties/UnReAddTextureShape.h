// The undo record of a texture shape (a textured 2D shape drawn inside a
// pattern) added to a pattern: the pattern's texture-shape list as it is on
// the side of the edit that is not shown and two tree snapshots. The new
// shape belongs to the pattern while the edit is in effect and to the
// record while it is undone. Level 0: a texture shape never changes the
// cloth.
#pragma once

#include "PatternEditor/Shapes/Shape2D.h"
#include "PatternEditor/Undo/Lists/CreatedObjects.h"
#include "PatternEditor/Undo/UnReFunction.h"

namespace Tandrel {

class HierarchyDeposit;

class UnReAddTextureShape : public UnReFunction {
public:
    // Takes both deposits and the added shapes (the pattern's texture-shape
    // owner list takes them while the edit is in effect). reselect names
    // the shapes undo selects again.
    UnReAddTextureShape(HierarchyDeposit* before, HierarchyDeposit* after, Shape2DList* textureShapes,
        Shape2DList* textureShapeOwners, const Shape2DList& storedList, const Shape2DList& reselect,
        const Shape2DList& addedShapes);
    ~UnReAddTextureShape() override;

    void Undo(PatternEditor* editor) override;
    void Redo(PatternEditor* editor) override;

private:
    Shape2DList* m_TextureShapes;
    Shape2DList m_StoredList;
    CreatedObjects<Shape2DList> m_AddedShapes;
    HierarchyDeposit* m_DepositBefore;
    HierarchyDeposit* m_DepositAfter;
    Shape2DList m_Reselect;
};

} // namespace Tandrel
