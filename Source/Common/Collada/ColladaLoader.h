// Reads one COLLADA 1.4.1 document (".dae") into the program's scene
// objects: a node tree under a root named "Collada Root", meshes with their
// primitive sets, materials and textures, render shapes on the nodes, skin
// controllers bound to joints and, when the document holds animations, one
// skeleton motion on the scene root's motion controller. Lengths leave it in
// millimetres.
//
// A loader lives on the caller's stack for one LoadFile call. Every object
// it creates goes to the scene root's lists or into the returned tree, which
// the caller owns; the loader's maps only point at DOM elements and never
// own their values. Elements that cannot be read are skipped with a line in
// the log and the rest of the document is read; pictures found nowhere are
// named in one message after a load that gave a tree.
#pragma once

#include "Common/Vector.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class DAE;
class daeElement;
class daeURI;

namespace ColladaDOM141 {
class domAnimation;
class domBind_material;
class domChannel;
class domCommon_color_or_texture_type;
class domCommon_color_or_texture_type_complexType;
class domCommon_float_or_param_type;
class domCommon_transparent_type;
class domController;
class domGeometry;
class domImage;
class domInputLocal;
class domInputLocalOffset;
class domInstance_controller;
class domInstance_effect;
class domInstance_geometry;
class domMaterial;
class domMatrix;
class domNode;
class domProfile_COMMON;
class domSkin;
class domSource;
class domVisual_scene;
class domEffect;
} // namespace ColladaDOM141

namespace Tandrel {
class ArticulatedBodyAnimation;
class IndexedMesh;
class MatShape;
class Material;
class Shape;
class SkinController;
class Source;
class Texture;
class Transformer3D;
class TransformerAnimation;
} // namespace Tandrel

class ColladaLoader {
public:
    // Up axes of a document.
    enum UpAxis { UpAxisX = 0, UpAxisY = 1, UpAxisZ = 2 };

    ColladaLoader();
    ColladaLoader(const ColladaLoader&) = delete;
    ColladaLoader& operator=(const ColladaLoader&) = delete;
    virtual ~ColladaLoader();

    // The "Collada Root" node of the loaded tree, or null. createSkins gives
    // every render shape that the document does not skin itself a skin
    // controller of its own; scale multiplies the document's unit; an
    // accessory is bound to the avatar's body through its accessory map
    // (".acc") unless its first node names one of the rigid accessories.
    Tandrel::Transformer3D* LoadFile(const QString& path, bool createSkins, float scale, bool isAccessory);
    void ClearMaps();

    // What the document's asset block set for the load last run.
    float GetUnitScale() const { return m_UnitScale; } // metres per unit x the caller's scale
    int GetUpAxis() const { return m_UpAxis; }
    bool IsSketchUp() const { return m_IsSketchUp != 0; }
    // Why the last LoadFile found no document to read (a sentence for the
    // caller's message); empty when it read one.
    const QString& GetFailureReason() const { return m_FailureReason; }

    // Index arrays that one <input> offset of a primitive feeds, each with
    // the element count of the source it indexes.
    struct IndexTarget {
        uint32_t* indices;
        uint32_t sourceCount;
    };
    using OffsetMap = std::map<unsigned long long, std::vector<IndexTarget>>;

private:
    // --- the frame (ColladaLoader.cpp) ---
    Tandrel::Transformer3D* FailLoad(const std::string& uri, const char* line, const QString& reason);
    void ReadAsset(daeElement* collada);
    void LoadMaterials(daeElement* collada);
    void LoadGeometries(daeElement* collada);
    void LoadControllers(daeElement* collada);
    Tandrel::ArticulatedBodyAnimation* LoadAnimations(daeElement* collada);
    void TurnRootToYUp();
    bool CreateOwnSkins(const QString& path, bool isAccessory);
    void AddHoldTracks(Tandrel::ArticulatedBodyAnimation* animation);
    // Adds the motion to the scene root's motion controller so that its
    // first key plays at time 0.
    void PlaceAnimation(Tandrel::ArticulatedBodyAnimation* animation);
    void DiscardAnimation(Tandrel::ArticulatedBodyAnimation* animation);
    void DeleteLoadedTree();
    // Document lengths to millimetres.
    float LengthFactor() const { return m_UnitScale * 1000.0f; }
    // 16 row-major values as a column-major matrix, translation in mm.
    mat4 MatrixFromRowMajor(const double* values) const;

    // --- geometry (ColladaGeometry.cpp) ---
public:
    Tandrel::Shape* CreateShape(ColladaDOM141::domGeometry* geometry);
    bool ReadPrimitiveInputs(const std::vector<ColladaDOM141::domInputLocalOffset*>& inputs, Tandrel::Shape* shape,
        Tandrel::IndexedMesh* mesh, OffsetMap& offsetMap);
    // Copies count / stride index tuples of the values into the arrays the
    // offsets feed, from firstIndex on. False for a count that is not a
    // multiple of the stride or an index outside its source.
    static bool ResolveP(Tandrel::IndexedMesh* mesh, const unsigned long long* values, unsigned long long count,
        unsigned long long stride, const OffsetMap& offsetMap, unsigned long long firstIndex);

private:
    template <typename Primitive> void CreateIndexedMesh(Primitive* primitive, Tandrel::Shape* shape, uint32_t kind);
    template <typename Primitive> void CreateMultiPIndexedMesh(Primitive* primitive, Tandrel::Shape* shape, uint32_t kind);
    template <typename Primitive> void CreatePolylistIndexedMesh(Primitive* primitive, Tandrel::Shape* shape, uint32_t kind);
    // The mesh of a primitive whose inputs read, or null: the index count
    // must be positive and fit the mesh.
    Tandrel::IndexedMesh* BeginMesh(Tandrel::Shape* shape, uint32_t kind, const char* material,
        unsigned long long indexCount, const std::vector<ColladaDOM141::domInputLocalOffset*>& inputs,
        OffsetMap& offsetMap);
    // The Source made from the <source> an input names, with its index in
    // the shape's list; null when the input leads to no readable source.
    Tandrel::Source* InputSource(const daeURI& uri, int32_t& index) const;

    // --- materials (ColladaMaterial.cpp) ---
public:
    Tandrel::Material* CreateMaterial(ColladaDOM141::domMaterial* material);
    void BindMaterial(ColladaDOM141::domBind_material* binding, Tandrel::MatShape* matShape);

private:
    void ReadProfileCommon(ColladaDOM141::domProfile_COMMON* profile, Tandrel::Material* material);
    void ReadColorChannel(ColladaDOM141::domCommon_color_or_texture_type* channel, int kind, Tandrel::Material* material);
    void ReadTransparency(ColladaDOM141::domCommon_transparent_type* transparent,
        ColladaDOM141::domCommon_float_or_param_type* transparency, Tandrel::Material* material);
    Tandrel::Texture* CreateTexture(ColladaDOM141::domCommon_color_or_texture_type_complexType* channel, int kind);
    // The path an <image> names; empty for none or one that is no file.
    QString PicturePath(ColladaDOM141::domImage* image) const;
    bool FindFloat4Param(const std::string& ref, vec4& values);
    bool FindFloatParam(const std::string& ref, float& value);
    daeElement* FindParam(const std::string& ref);

    // --- nodes and instances (ColladaSceneGraph.cpp) ---
public:
    Tandrel::Transformer3D* CreateTransformerHierarchy(ColladaDOM141::domVisual_scene* scene);
    Tandrel::Transformer3D* CreateTransformer(ColladaDOM141::domNode* node);
    void AttachVisualScene(ColladaDOM141::domVisual_scene* scene);
    void AttachInstances(ColladaDOM141::domNode* node);
    Tandrel::Shape* FindGeometryInstance(ColladaDOM141::domInstance_geometry* instance);
    Tandrel::SkinController* FindControllerInstance(ColladaDOM141::domInstance_controller* instance);

private:
    void AttachGeometry(ColladaDOM141::domInstance_geometry* instance, ColladaDOM141::domNode* node,
        Tandrel::Transformer3D* target);
    void AttachController(ColladaDOM141::domInstance_controller* instance, ColladaDOM141::domNode* node,
        Tandrel::Transformer3D* target);
    Tandrel::MatShape* CreateRenderShape(Tandrel::Shape* shape, ColladaDOM141::domNode* node, Tandrel::Transformer3D* target,
        ColladaDOM141::domBind_material* binding);

    // --- skins (ColladaSkin.cpp) ---
public:
    Tandrel::SkinController* CreateController(ColladaDOM141::domController* controller);
    Tandrel::SkinController* CreateSkinController(ColladaDOM141::domSkin* skin, Tandrel::Shape* shape);

    // --- animations (ColladaAnimation.cpp) ---
    void CreateAnimation(ColladaDOM141::domAnimation* element, Tandrel::ArticulatedBodyAnimation* animation);
    Tandrel::TransformerAnimation* CreateTransformerAnimation(
        ColladaDOM141::domAnimation* element, ColladaDOM141::domChannel* channel);

private:
    std::unique_ptr<DAE> m_DAE;
    QString m_FolderPath; // with a trailing "/"
    float m_UnitScale = 1.0f;
    int m_UpAxis = UpAxisY;
    int m_IsSketchUp = 0;
    QString m_FailureReason;
    // The pictures the document names that were found nowhere, said in one
    // message once the document is loaded.
    QStringList m_MissingPictures;
    // The text of each <image>'s reference by the image's id, as the
    // document has it: what names the picture, decoded once.
    QHash<QString, QString> m_ImageReferences;
    std::map<const ColladaDOM141::domSource*, Tandrel::Source*> m_SourceMap;
    std::map<const ColladaDOM141::domSource*, int32_t> m_SourceIndexMap;
    std::map<const ColladaDOM141::domGeometry*, Tandrel::Shape*> m_GeometryMap;
    std::map<const ColladaDOM141::domNode*, Tandrel::Transformer3D*> TransforerMap;
    std::map<const ColladaDOM141::domController*, Tandrel::SkinController*> m_ControllerMap;
    std::map<const ColladaDOM141::domMaterial*, Tandrel::Material*> m_MaterialMap;
    Tandrel::Transformer3D* m_Root = nullptr;
    ColladaDOM141::domInstance_effect* m_CurrentInstanceEffect = nullptr;
    ColladaDOM141::domEffect* m_CurrentEffect = nullptr;
    // Nodes on the path of the subtree being copied: an <instance_node>
    // that leads back to one of them would copy its own ancestor forever.
    std::vector<const ColladaDOM141::domNode*> m_NodePath;
};
