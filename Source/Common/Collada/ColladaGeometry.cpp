// <library_geometries>: shapes, their sources and primitive sets.
#include "Common/Collada/ColladaLoader.h"

#include "Common/Collada/ColladaDom.h"
#include "Common/Collada/IntDaeSource.h"
#include "Common/ErrorReport.h"
#include "Common/Logger.h"
#include "Ingredient/Content/IndexedMesh.h"
#include "Ingredient/Content/Shape.h"
#include "Ingredient/Content/Source.h"
#include "Ingredient/Scene/Library.h"

#include <algorithm>
#include <limits>

using namespace Tandrel;
using namespace Tandrel::ColladaDom;

namespace {

using Values = unsigned long long;

// Collects raw pointers in document order, the order in which FirstReadable picks and the TEXCOORD
// loop adds. They point into the open document, so the list must not outlive it.
std::vector<domInputLocalOffset*> InputList(const domInputLocalOffset_Array& inputs)
{
    std::vector<domInputLocalOffset*> list;
    for (size_t i = 0; i < inputs.getCount(); ++i)
        list.push_back(inputs[i]);
    return list;
}

// The largest input offset plus 1.
Values PrimitiveStride(const std::vector<domInputLocalOffset*>& inputs)
{
    // Inputs may share an offset, so the stride comes from the largest offset and not from the
    // number of inputs: offsets 0, 1 and 1 give 2. A primitive without inputs gives 1, so the
    // callers never divide by zero.
    Values largest = 0;
    for (domInputLocalOffset* input : inputs)
        largest = std::max<Values>(largest, input->getOffset());
    return largest + 1;
}

const Values* Data(const domListOfUInts& values)
{
    // An empty list has no element 0 to take the address of. ResolveP accepts the null pointer
    // because a count of 0 makes it read nothing.
    return values.getCount() ? &values[0] : nullptr;
}

} // namespace

// Looks in the two maps that CreateShape refills for each mesh, so only sources of the mesh being
// read are found. The index is written on success alone; on null the caller's value stays as it
// was.
Source* ColladaLoader::InputSource(const daeURI& uri, int32_t& index) const
{
    auto* element = ResolveAs<domSource>(uri);
    const auto source = m_SourceMap.find(element);
    const auto position = m_SourceIndexMap.find(element);
    if (!element || source == m_SourceMap.end() || position == m_SourceIndexMap.end())
        return nullptr;
    index = position->second;
    return source->second;
}

// Reads the sources first, then turns each primitive set into one IndexedMesh through the
// Create...Mesh helpers, which log and drop a primitive they cannot read. A shape that ends up
// with at least one mesh goes to the library and to m_GeometryMap; otherwise the result is null
// and neither knows of it.
Shape* ColladaLoader::CreateShape(domGeometry* geometry)
{
    g_Logger.Print("Start Shape Creation\n");
    const QByteArray id = Text(geometry->getId()).toLocal8Bit();
    if (geometry->getSpline()) {
        g_Logger.Print("Spline not supported yet (%s)\n", id.constData());
        return nullptr;
    }
    domMesh* mesh = geometry->getMesh();
    if (!mesh) {
        g_Logger.Print(" Unsupported Geometry type loading (%s)\n", id.constData());
        return nullptr;
    }
    // Source indices count within one shape, so entries left from the previous geometry would
    // point an input at the wrong list.
    m_SourceMap.clear();
    m_SourceIndexMap.clear();
    const domSource_Array& sources = mesh->getSource_array();
    if (sources.getCount() == 0) {
        g_Logger.Print("No sources\n");
        return nullptr;
    }

    auto* shape = new Shape();
    shape->SetName(Text(geometry->getId()));
    for (size_t i = 0; i < sources.getCount(); ++i) {
        // A source that cannot be read gets no entry in either map. Inputs that name it then count
        // as unreadable, and the other sources are still used.
        if (Source* source = IntDaeSource::createFrom(sources[i])) {
            m_SourceIndexMap[sources[i]] = shape->AddSource(source);
            m_SourceMap[sources[i]] = source;
        }
    }

    const daeElementRefArray& children = mesh->getContents();
    for (size_t i = 0; i < children.getCount(); ++i) {
        daeElement* child = children[i];
        // Neither is a primitive: the sources were read above, and a <vertices> element is reached
        // through the VERTEX input of each primitive.
        if (Is<domSource>(child) || Is<domVertices>(child)) {
            continue;
        } else if (auto* triangles = daeSafeCast<domTriangles>(child)) {
            g_Logger.Print("Create TRIANGLES IndexedMesh\n");
            CreateIndexedMesh(triangles, shape, PrimitiveTriangles);
        } else if (auto* lines = daeSafeCast<domLines>(child)) {
            g_Logger.Print("Create LINES IndexedMesh\n");
            CreateIndexedMesh(lines, shape, PrimitiveLines);
        } else if (auto* tristrips = daeSafeCast<domTristrips>(child)) {
            g_Logger.Print("Create TRISTRIPS IndexedMesh\n");
            CreateMultiPIndexedMesh(tristrips, shape, PrimitiveTriangleStrip);
        } else if (auto* trifans = daeSafeCast<domTrifans>(child)) {
            g_Logger.Print("Create TRIFANS IndexedMesh\n");
            CreateMultiPIndexedMesh(trifans, shape, PrimitiveTriangleFan);
        } else if (auto* linestrips = daeSafeCast<domLinestrips>(child)) {
            g_Logger.Print("Create LINESTRIPS IndexedMesh\n");
            CreateMultiPIndexedMesh(linestrips, shape, PrimitiveLineStrip);
        } else if (auto* polygons = daeSafeCast<domPolygons>(child)) {
            g_Logger.Print("Create POLYGONS IndexedMesh\n");
            CreateMultiPIndexedMesh(polygons, shape, PrimitivePolygon);
        } else if (auto* polylist = daeSafeCast<domPolylist>(child)) {
            g_Logger.Print("Create POLYLIST IndexedMesh\n");
            CreatePolylistIndexedMesh(polylist, shape, PrimitivePolygon);
        } else {
            g_Logger.Print(" Unsupported primitive type\n");
        }
    }

    // Inputs are resolved per primitive, so a mesh with sources can still end here when each of
    // its primitives was dropped.
    if (shape->Meshes().IsEmpty()) {
        g_Logger.Print(" No indexedmesh in CreateShape\n");
        delete shape;
        return nullptr;
    }
    g_Logger.Print("Finish Shape Creation\n");
    // LoadFile walks this map after the scene is built to unify and triangulate the shapes, so
    // only finished shapes may be entered.
    m_GeometryMap[geometry] = shape;
    g_Library.AddShape(shape);
    return shape;
}

// The returned mesh is not yet in the shape: the caller fills its indices through offsetMap and
// then either hands it to AddMesh or deletes it. The map holds bare pointers to the mesh's index
// arrays and is of no use once the mesh is deleted.
IndexedMesh* ColladaLoader::BeginMesh(Shape* shape, uint32_t kind, const char* material, Values indexCount,
    const std::vector<domInputLocalOffset*>& inputs, OffsetMap& offsetMap)
{
    // Index arrays are allocated with the count, so an empty primitive (or
    // one too large for them) is dropped here.
    if (indexCount == 0 || indexCount > std::numeric_limits<uint32_t>::max()) {
        g_Logger.Print(" Empty or oversized primitive\n");
        return nullptr;
    }
    auto* mesh = new IndexedMesh(shape, kind);
    mesh->SetMaterialSymbol(Text(material));
    // Has to come before the inputs are read, because reading them creates the index arrays whose
    // size is this count.
    mesh->SetIndexCount(static_cast<uint32_t>(indexCount));
    if (!ReadPrimitiveInputs(inputs, shape, mesh, offsetMap)) {
        g_Logger.Print("Error in resolving input\n");
        delete mesh;
        return nullptr;
    }
    return mesh;
}

// For primitives with a single <p>, which becomes one run. With a stride of 2, 12 values make 6
// indices; 13 values leave a remainder and the primitive is dropped.
template <typename Primitive> void ColladaLoader::CreateIndexedMesh(Primitive* primitive, Shape* shape, uint32_t kind)
{
    const std::vector<domInputLocalOffset*> inputs = InputList(primitive->getInput_array());
    const Values stride = PrimitiveStride(inputs);
    domP* p = primitive->getP();
    const Values count = p ? p->getValue().getCount() : 0;
    if (count % stride != 0) {
        g_Logger.Print("Inconsistent P and Offset\n");
        return;
    }
    OffsetMap offsetMap;
    IndexedMesh* mesh = BeginMesh(shape, kind, primitive->getMaterial(), count / stride, inputs, offsetMap);
    if (!mesh)
        return;
    // p is not null here: without a <p> the count is 0, and BeginMesh returns null for that.
    if (!ResolveP(mesh, Data(p->getValue()), count, stride, offsetMap, 0)) {
        g_Logger.Print("Error in resolving P\n");
        delete mesh;
        return;
    }
    shape->AddMesh(mesh);
}

// Joins all <p> elements of a primitive into one mesh, each as a run of its own. With a stride of
// 2, runs of 8 and 6 values give 7 indices; the runs start at index 0 and 4 and have the lengths 4
// and 3.
template <typename Primitive>
void ColladaLoader::CreateMultiPIndexedMesh(Primitive* primitive, Shape* shape, uint32_t kind)
{
    const std::vector<domInputLocalOffset*> inputs = InputList(primitive->getInput_array());
    const Values stride = PrimitiveStride(inputs);
    const domP_Array& runs = primitive->getP_array();
    Values count = 0;
    for (size_t i = 0; i < runs.getCount(); ++i)
        count += runs[i]->getValue().getCount();
    // Tests only the sum, which sizes the arrays. Runs of 3 and 5 values pass with a stride of 2,
    // and ResolveP then refuses the first of them.
    if (count % stride != 0) {
        g_Logger.Print("Inconsistent P and Offset\n");
        return;
    }
    OffsetMap offsetMap;
    IndexedMesh* mesh = BeginMesh(shape, kind, primitive->getMaterial(), count / stride, inputs, offsetMap);
    if (!mesh)
        return;
    Values firstIndex = 0;
    for (size_t i = 0; i < runs.getCount(); ++i) {
        const domListOfUInts& values = runs[i]->getValue();
        if (!ResolveP(mesh, Data(values), values.getCount(), stride, offsetMap, firstIndex)) {
            g_Logger.Print("Error in resolving P\n");
            delete mesh;
            return;
        }
        // Counts in tuples, not values, since it is a position in the index arrays. An empty run
        // leaves it unchanged but still adds a run length of 0.
        firstIndex += values.getCount() / stride;
    }
    shape->AddMesh(mesh);
}

// Cuts one <p> into polygons by the sizes in <vcount>. The first pass checks and adds up the
// sizes, because the mesh needs its index count before any array exists; the second copies polygon
// by polygon, each as one run.
template <typename Primitive>
void ColladaLoader::CreatePolylistIndexedMesh(Primitive* primitive, Shape* shape, uint32_t kind)
{
    const std::vector<domInputLocalOffset*> inputs = InputList(primitive->getInput_array());
    const Values stride = PrimitiveStride(inputs);
    domP* p = primitive->getP();
    const Values count = p ? p->getValue().getCount() : 0;
    if (count % stride != 0) {
        g_Logger.Print("Inconsistent P and Offset\n");
        return;
    }
    // The polygons must lie inside <p>; the corners they cover are the
    // mesh's indices.
    const domPolylist::domVcount* vcount = primitive->getVcount();
    const Values polygons = vcount ? vcount->getValue().getCount() : 0;
    Values corners = 0;
    for (Values k = 0; k < polygons; ++k) {
        const Values size = vcount->getValue()[k];
        // Compares with the tuples still left, so a huge size cannot overflow a sum, and the
        // subtraction cannot wrap because corners never passes count / stride. With 16 values, a
        // stride of 2 and sizes 4 and 3, the tests are 4 > 8 and 3 > 4; the eighth tuple stays
        // unused.
        if (size > count / stride - corners) {
            g_Logger.Print("Inconsistent vcount and P\n");
            return;
        }
        corners += size;
    }
    OffsetMap offsetMap;
    IndexedMesh* mesh = BeginMesh(shape, kind, primitive->getMaterial(), corners, inputs, offsetMap);
    if (!mesh)
        return;
    // Reached only with corners above 0, which needs a non-empty <p>, so neither p nor values is
    // null.
    const Values* values = Data(p->getValue());
    Values position = 0;
    for (Values k = 0; k < polygons; ++k) {
        const Values size = vcount->getValue()[k];
        // position counts values while the last argument counts tuples: after a first polygon of 4
        // corners with a stride of 2, position is 8 and the next polygon starts at index 4.
        if (!ResolveP(mesh, values + position, size * stride, stride, offsetMap, position / stride)) {
            g_Logger.Print("Error in resolving P\n");
            delete mesh;
            return;
        }
        position += size * stride;
    }
    shape->AddMesh(mesh);
}

// The offsets must be below the stride and the arrays must hold firstIndex plus the new tuples;
// the callers get both from PrimitiveStride and the index count. On false the arrays may be partly
// written, so the callers delete the mesh.
bool ColladaLoader::ResolveP(IndexedMesh* mesh, const Values* values, Values count, Values stride,
    const OffsetMap& offsetMap, Values firstIndex)
{
    TD_CHECK(stride != 0);
    if (count % stride != 0) {
        g_Logger.Print("Inconsistent P element size with offset\n");
        return false;
    }
    const Values tuples = count / stride;
    for (const auto& [offset, targets] : offsetMap) {
        for (const IndexTarget& target : targets) {
            for (Values i = 0; i < tuples; ++i) {
                // With a stride of 3, offset 1 in tuple 2 reads value 1 + 2 * 3 = 7. Arrays that
                // share an offset receive the same values, each checked against its own source.
                const Values index = values[offset + i * stride];
                // Checked before the cast below: an index under a 32-bit source count loses
                // nothing when narrowed.
                if (index >= target.sourceCount) {
                    g_Logger.Print("Index outside its source in P\n");
                    return false;
                }
                target.indices[firstIndex + i] = static_cast<uint32_t>(index);
            }
        }
    }
    // One entry per call, in call order. The runs must therefore be resolved in the order in which
    // their indices lie in the arrays.
    mesh->RunLengths().push_back(static_cast<uint32_t>(tuples));
    return true;
}

namespace {

// The first input of the semantic whose source the loader has read.
template <typename Input, typename Find>
Input* FirstReadable(const std::vector<Input*>& inputs, const char* semantic, Find find)
{
    for (Input* input : inputs) {
        int32_t index = -1;
        if (input->getSemantic() && std::string(input->getSemantic()) == semantic && find(input->getSource(), index))
            return input;
    }
    return nullptr;
}

// Turns the DOM's smart references into plain pointers, so that FirstReadable serves the inputs of
// <vertices> as well as those of a primitive. The document keeps the elements alive.
template <typename Element> std::vector<Element*> Pointers(const daeTArray<daeSmartRef<Element>>& array)
{
    std::vector<Element*> list;
    for (size_t i = 0; i < array.getCount(); ++i)
        list.push_back(array[i]);
    return list;
}

bool IsColorSize(int components)
{
    return components == 3 || components == 4;
}

} // namespace

// Works on two levels: inputs inside <vertices> follow the position indices, while NORMAL, COLOR
// and TEXCOORD inputs of the primitive get index arrays of their own. Each array is entered in
// offsetMap for ResolveP to fill. On false the mesh is unusable, but source choices already made
// on the shape remain.
bool ColladaLoader::ReadPrimitiveInputs(
    const std::vector<domInputLocalOffset*>& inputs, Shape* shape, IndexedMesh* mesh, OffsetMap& offsetMap)
{
    auto readable = [this](const daeURI& uri, int32_t& index) { return InputSource(uri, index) != nullptr; };
    // VERTEX names a <vertices> element and not a <source>, so the lookup in the source map would
    // reject it.
    auto resolves = [](const daeURI& uri, int32_t&) { return Resolve(uri) != nullptr; };

    domInputLocalOffset* vertexInput = FirstReadable(inputs, "VERTEX", resolves);
    domVertices* vertices = vertexInput ? ResolveAs<domVertices>(vertexInput->getSource()) : nullptr;
    if (!vertices) {
        g_Logger.Print("Could not get vertices");
        return false;
    }
    const std::vector<domInputLocal*> vertexInputs = Pointers(vertices->getInput_array());
    domInputLocal* positionInput = FirstReadable(vertexInputs, "POSITION", readable);
    if (!positionInput) {
        g_Logger.Print("No POSITION Input in Vertices Element\n");
        return false;
    }
    int32_t positionIndex = -1;
    // Not null: FirstReadable accepted this input through the same lookup. The same holds for the
    // sources fetched after it below.
    Source* positions = InputSource(positionInput->getSource(), positionIndex);
    // Every mesh draws three floats per position, whichever source it reads.
    if (positions->GetComponents() != 3) {
        g_Logger.Print(" Unsupported Position vector size\n");
        return false;
    }
    // Happens for the first primitive only. Later primitives of the shape find the position source
    // set and must not scale the lengths again.
    if (shape->GetPositionSource() < 0) {
        shape->SetPositionSource(static_cast<uint32_t>(positionIndex));
        shape->Scale(LengthFactor());
    }

    const unsigned long long vertexOffset = vertexInput->getOffset();
    if (offsetMap.count(vertexOffset))
        g_Logger.Print("VertexIndex Conflict . Maybe wrong DAE document!!\n");
    if (mesh->GetPositionIndices())
        g_Logger.Print("Duplicate POSITION Index\n");
    else
        mesh->SetPositionIndices(positionIndex, nullptr);
    // Attributes inside <vertices> share the position indices, which must
    // then lie inside each of their sources too.
    uint32_t vertexCount = positions->GetCount();

    int32_t index = -1;
    if (domInputLocal* input = FirstReadable(vertexInputs, "NORMAL", readable)) {
        Source* normals = InputSource(input->getSource(), index);
        if (normals->GetComponents() != 3) {
            g_Logger.Print(" Unsupported Normal vector size\n");
            return false;
        }
        if (shape->GetNormalSource() >= 0)
            g_Logger.Print("Duplicate NORMAL Inputs\n");
        else
            shape->SetNormalSource(static_cast<uint32_t>(index));
        mesh->ShareNormalIndices(index);
        // With 8 positions and 6 normals the limit becomes 6, so ResolveP refuses a vertex index
        // of 6 or 7 that the normals could not serve.
        vertexCount = std::min(vertexCount, normals->GetCount());
    }
    if (domInputLocal* input = FirstReadable(vertexInputs, "COLOR", readable)) {
        Source* colors = InputSource(input->getSource(), index);
        if (!IsColorSize(colors->GetComponents())) {
            g_Logger.Print(" Unsupported Color vector size\n");
            return false;
        }
        if (shape->GetColorSource() >= 0)
            g_Logger.Print("Duplicate COLOR Inputs\n");
        else
            shape->SetColorSource(static_cast<uint32_t>(index));
        mesh->ShareColorIndices(index);
        vertexCount = std::min(vertexCount, colors->GetCount());
    }
    if (domInputLocal* input = FirstReadable(vertexInputs, "TEXCOORD", readable)) {
        Source* coordinates = InputSource(input->getSource(), index);
        // Unlike a wrong normal or color size, this is only logged, and the coordinates are still
        // attached.
        if (coordinates->GetComponents() != 2)
            g_Logger.Print(" Unsupported TexCoord vector size\n");
        mesh->ShareAttributeIndices(index, 0);
        vertexCount = std::min(vertexCount, coordinates->GetCount());
    }
    // Entered after all shared attributes have been seen, because the limit is copied into the
    // target and later changes to vertexCount would not reach it.
    offsetMap[vertexOffset].push_back({mesh->GetPositionIndices(), vertexCount});

    if (domInputLocalOffset* input = FirstReadable(inputs, "NORMAL", readable)) {
        Source* normals = InputSource(input->getSource(), index);
        if (normals->GetComponents() != 3) {
            g_Logger.Print(" Unsupported Normal vector size\n");
            return false;
        }
        // The shape keeps the first normal source it was given, while the mesh below records the
        // one this primitive names.
        if (shape->GetNormalSource() < 0)
            shape->SetNormalSource(static_cast<uint32_t>(index));
        // A shared offset is only reported: the targets of one offset are kept in a list, so both
        // arrays are filled from the same values.
        if (mesh->GetNormalIndices() || offsetMap.count(input->getOffset()))
            g_Logger.Print("NormalIndex Conflict . Maybe wrong DAE document!!\n");
        mesh->SetNormalIndices(index, nullptr);
        offsetMap[input->getOffset()].push_back({mesh->GetNormalIndices(), normals->GetCount()});
    }
    if (domInputLocalOffset* input = FirstReadable(inputs, "COLOR", readable)) {
        Source* colors = InputSource(input->getSource(), index);
        if (!IsColorSize(colors->GetComponents())) {
            g_Logger.Print(" Unsupported Color vector size\n");
            return false;
        }
        if (shape->GetColorSource() < 0)
            shape->SetColorSource(static_cast<uint32_t>(index));
        if (mesh->GetColorIndices() || offsetMap.count(input->getOffset()))
            g_Logger.Print("ColorIndex Conflict. Maybe wrong DAE document!!\n");
        mesh->SetColorIndices(index, nullptr);
        offsetMap[input->getOffset()].push_back({mesh->GetColorIndices(), colors->GetCount()});
    }
    // A primitive may carry several texture coordinate sets, so every readable TEXCOORD input is
    // taken, not just the first, and its set number goes to the mesh with it.
    for (domInputLocalOffset* input : inputs) {
        Source* coordinates = nullptr;
        // The order of the tests matters: a null semantic must stop before the string is built,
        // and the source is looked up only for a TEXCOORD input.
        if (!input->getSemantic() || std::string(input->getSemantic()) != "TEXCOORD"
            || !(coordinates = InputSource(input->getSource(), index)))
            continue;
        if (coordinates->GetComponents() != 2)
            g_Logger.Print(" Unsupported TexCoord vector size\n");
        uint32_t* indices = mesh->AddAttributeIndices(index, static_cast<int32_t>(input->getSet()), nullptr);
        offsetMap[input->getOffset()].push_back({indices, coordinates->GetCount()});
    }
    return true;
}
