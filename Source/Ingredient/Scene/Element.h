// The root of every scene object: a process-unique id registered in the
// program-wide element registry, the file id of the garment records, a type
// code, a name, a selected flag and the reference count of the shared lists
// that hold the element. Elements are owned by exactly one list or parent;
// shared holders only count themselves in the reference count, and an
// element may only be destroyed once that count is back at 0.
#pragma once

#include "Common/Vector.h"

#include <QString>

#include <cstdio>
#include <vector>

namespace Tandrel {

class Material;
class MatMesh;
class ObjectSelectionState;
class Pattern;

// Type codes of the scene objects (GetTypeName gives their names).
enum ElementType {
    ElementTypeNone = 0,
    ElementTypeTransformer = 2,
    ElementTypeJoint = 3,
    ElementTypeSkin = 4,
    ElementTypeCloth = 5,
    ElementTypeSkinController = 6,
    ElementTypeClothController = 7,
    ElementTypeMorphController = 8,
    ElementTypeAnimationController = 9,
    ElementTypeWindController = 10,
    ElementTypeAvatar = 11,
    ElementTypeLight = 12,
    ElementTypeCamera = 13,
    ElementType3DPattern = 14,
    ElementType2DPattern = 15,
    ElementType2DShape = 16,
    ElementType2DPoint = 17,
    ElementType2DLine = 18,
    ElementType2DSeamLine = 19,
    ElementTypeShape = 20,
    ElementTypeMatShape = 21,
    ElementTypeMatMesh = 22,
    ElementTypePrintTexture = 23,
};

class Element {
public:
    Element();
    // A copy is a new object: it takes a fresh id, file id 0 and count 0.
    Element(const Element& other);
    // Takes a fresh id while the former id keeps naming this object, so that
    // records holding the former id still find it after an undo step has
    // assigned a saved copy into it. The file id is kept.
    Element& operator=(const Element& other);
    virtual ~Element();

    virtual Element* Find(int id);
    virtual Material* GetMaterial();
    virtual bool IsSelected() const;
    virtual void Select();
    virtual void Deselect();
    virtual void Translate(const vec3& offset);
    virtual void Scale(float factor, const mat3& frame, int axis);
    virtual void MovePickedVertex(const vec3& position);
    // Radians; only render meshes use the pivot.
    virtual void Rotate(const vec3& axis, float angle, const vec3& pivot);
    virtual vec3 GetPosition() const;
    virtual vec3 GetAxis(int axis) const;
    virtual vec3 TransformDirection(const vec3& direction) const;
    // Not const, so that the 2D nodes' own const mat3 GetWorldMatrix can
    // stand beside it.
    virtual mat4 GetWorldMatrix();
    virtual void Pick(const vec3& rayOrigin, const vec3& rayDirection, int* outId);
    virtual void CollectSelected(std::vector<Element*>& selected);
    virtual void SaveSelectionState(std::vector<ObjectSelectionState>& states);
    // Puts back the selection a record of this object holds: selects the
    // object; 2D shapes restore their points, lines and control points.
    virtual void RestoreSelectionState(const ObjectSelectionState& state);
    virtual void ReleaseGrab();
    virtual Pattern* GetPattern();
    // The render mesh that draws this element (a pattern's or print
    // texture's mesh in the simulated garment); null by default.
    virtual MatMesh* GetLinkedObject();
    MatMesh* GetMatMesh() { return GetLinkedObject(); }

    int GetId() const { return m_Id; }
    int GetFileId() const { return m_FileId; }
    void SetFileId(int fileId) { m_FileId = fileId; }
    int GetType() const { return m_Type; }
    void SetType(int type) { m_Type = type; }
    QString GetTypeName() const;
    static QString TypeName(int type);
    const QString& GetName() const { return m_Name; }
    void SetName(const QString& name) { m_Name = name; }
    // The name is read as Latin-1.
    void SetTypeAndName(int type, const char* name);
    bool GetSelectedFlag() const { return m_Selected; }
    void SetSelectedFlag(bool selected) { m_Selected = selected; }

    // The name as a length-prefixed string: the form every writer writes.
    void WriteName(FILE* file) const;
    // The form the file version gives: nothing up to version 50, a fixed
    // 128-byte field for 51 to 53, a length-prefixed string from 54.
    // False when the file ended early or held a broken count.
    bool ReadName(FILE* file, unsigned version);

    // Shared holders count themselves; releasing a count of 0 is fatal.
    void AddReference() { ++m_RefCount; }
    void ReleaseReference();
    int GetReferenceCount() const { return m_RefCount; }

    // The live element registered under the id; null for an id never
    // issued or whose element is destroyed.
    static Element* FindElement(int id);
    // Hands out the next number of the element counter; the 3D views take
    // their numbers from it too, so ids of consecutive elements may skip.
    static int TakeNextId();

private:
    void RegisterNewId();

    int m_Id;
    int m_FileId = 0;
    int m_Type = ElementTypeNone;
    QString m_Name;
    bool m_Selected = false;
    int m_RefCount = 0;
    // Ids this object held before assignments gave it new ones; their
    // registry entries are cleared with the current one at destruction.
    std::vector<int> m_FormerIds;
};

} // namespace Tandrel
