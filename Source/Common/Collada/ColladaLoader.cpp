// The loader object and the order of its stages.
#include "Common/Collada/ColladaLoader.h"

#include "Avatar/Avatar.h"
#include "Common/Collada/ColladaDom.h"
#include "Common/Collada/ColladaPictureReferences.h"
#include "Common/ErrorReport.h"
#include "Common/Logger.h"
#include "Common/Paths.h"
#include "Ingredient/Content/Shape.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"

#include <QCoreApplication>
#include <QFile>
#include <QXmlStreamReader>

using namespace Tandrel;
using namespace Tandrel::ColladaDom;

namespace {

QString Translated(const char* text)
{
    return QCoreApplication::translate("ColladaLoader", text);
}

// Single-precision quarter turns of the up-axis correction.
constexpr float kMinusQuarterTurn = -1.5707964f;
constexpr float kQuarterTurn = 1.5707964f;
// An authoring tool whose transparency values mean opacity.
constexpr const char* kSketchUpTool = "Google SketchUp";
// The number of characters in the name above. ReadAsset compares that many from the start, so a
// tool name with a version after it matches too; both constants must change together.
constexpr int kSketchUpToolLength = 15;

// A packed document (".zae") is a zip archive: its first bytes are a zip
// entry's signature.
bool IsZipArchive(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened, or that has fewer than four bytes, counts as not packed and
    // goes on to the later checks of LoadFile.
    return file.open(QIODevice::ReadOnly) && file.read(4) == QByteArrayLiteral("PK\x03\x04");
}

// The version attribute of the document's root element, empty when the root
// is no "COLLADA" element or names none.
QString DocumentVersion(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        // The first start element is the root, so the function returns there and the rest of a
        // large document is not parsed. A parse error before it makes atEnd true and leads to the
        // empty result.
        if (reader.readNext() == QXmlStreamReader::StartElement) {
            if (reader.name() != QLatin1String("COLLADA"))
                return {};
            return reader.attributes().value(QLatin1String("version")).toString();
        }
    }
    return {};
}

// Why the library could not read a well-formed document.
QString DomFailureReason(const QString& path)
{
    // Tested first because DocumentVersion also returns an empty string for a file it cannot open,
    // which would end in the general message.
    if (QFile file(path); !file.open(QIODevice::ReadOnly))
        return Translated("The file cannot be opened.");
    const QString version = DocumentVersion(path);
    // A "1.5.0" document is named in the message; a "1.4.0" one passes this test and gets the
    // general sentence below.
    if (!version.isEmpty() && !version.startsWith(QLatin1String("1.4")))
        return Translated("The file is a COLLADA %1 document; only COLLADA 1.4.1 is read.").arg(version);
    return Translated("The file could not be read as a COLLADA 1.4.1 document.");
}

} // namespace

ColladaLoader::ColladaLoader()
    : m_DAE(CreateDae())
{
}

ColladaLoader::~ColladaLoader()
{
    ClearMaps();
}

// Leaves m_MissingPictures and m_FailureReason alone: LoadFile still reads the pictures after this
// call. The element keys belong to the open document, so the maps are emptied whenever it is
// closed.
void ColladaLoader::ClearMaps()
{
    m_SourceMap.clear();
    m_SourceIndexMap.clear();
    m_GeometryMap.clear();
    TransforerMap.clear();
    m_ControllerMap.clear();
    m_MaterialMap.clear();
    m_NodePath.clear();
    m_ImageReferences.clear();
}

mat4 ColladaLoader::MatrixFromRowMajor(const double* values) const
{
    mat4 matrix;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            matrix(row, column) = static_cast<float>(values[row * 4 + column]);
    }
    // Only the translation is a length; the 3x3 part has no unit. In a document in inches (0.0254)
    // with a caller's scale of 1, a translation of 10 becomes 254 mm. m_UnitScale must be final
    // before this is called.
    for (int row = 0; row < 3; ++row)
        matrix(row, 3) *= LengthFactor();
    return matrix;
}

// For failures before any scene object exists: it closes the document and empties the maps but
// deletes no tree. LoadFile calls it only ahead of LoadMaterials.
Transformer3D* ColladaLoader::FailLoad(const std::string& uri, const char* line, const QString& reason)
{
    m_DAE->close(uri);
    ClearMaps();
    // Passed as an argument and not as the format, so a percent sign in the line is printed as it
    // stands.
    g_Logger.Print("%s", line);
    m_FailureReason = reason;
    return nullptr;
}

// Checks the file, loads it into the DOM, reads the units and then builds the scene stage by
// stage, with the maps carrying the results from one stage to the next. The result is null when
// the document is refused, when skins fail or when no root was made; a failure reason is set only
// in the first case.
Transformer3D* ColladaLoader::LoadFile(const QString& path, bool createSkins, float scale, bool isAccessory)
{
    m_Root = nullptr;
    m_IsSketchUp = 0;
    m_UnitScale = 1.0f;
    m_UpAxis = UpAxisY;
    m_FailureReason.clear();
    m_MissingPictures.clear();
    GetDirectoryPath(path, m_FolderPath);

    SetProgress(Translated("Reading Collada .dae File"), 2);
    const QByteArray localPath = path.toLocal8Bit();
    g_Logger.Print("Start Collada File (%s) Loading\n", localPath.constData());

    const std::string uri = FileUri(path);
    if (IsZipArchive(path)) {
        return FailLoad(uri, "Load failed: the file is a packed archive\n",
            Translated("The file is a packed COLLADA archive (.zae), which is not read; unpack it and open its .dae "
                       "document."));
    }
    const ColladaDocumentText text = ReadColladaDocumentText(path);
    if (!text.wellFormed)
        return FailLoad(
            uri, "Load failed: the file is not well-formed XML\n", Translated("The file is not well-formed XML."));
    m_ImageReferences.clear();
    for (auto image = text.images.cbegin(); image != text.images.cend(); ++image)
        m_ImageReferences.insert(image.key(), image->reference);
    const daeInt result = m_DAE->load(uri.c_str());
    // A document that the DOM already holds under this address is accepted too; getDom below then
    // fetches it.
    if (result != DAE_OK && result != DAE_ERR_COLLECTION_ALREADY_EXISTS)
        return FailLoad(uri, "Load failed in COLLADA DOM\n", DomFailureReason(path));

    auto* collada = static_cast<domCOLLADA*>(m_DAE->getDom(uri.c_str()));
    if (!collada)
        return FailLoad(uri, "Load failed in COLLADA DOM\n", DomFailureReason(path));
    domCOLLADA::domScene* scene = collada->getScene();
    if (!scene || !scene->getInstance_visual_scene())
        return FailLoad(uri, "No scene found! \n", Translated("The file has no visual scene."));

    ReadAsset(collada);
    // Must follow ReadAsset, which overwrites m_UnitScale, and precede the geometry, which is
    // scaled by LengthFactor. A unit of 0.01 with a scale of 2 gives 0.02, or 20 mm per document
    // unit.
    m_UnitScale *= scale;

    // A reference that does not resolve (an id with a blank, for one) is
    // not a missing scene.
    auto* visualScene = ResolveAs<domVisual_scene>(scene->getInstance_visual_scene()->getUrl());
    if (!visualScene) {
        return FailLoad(uri, "Unable to locate visual scene!\n",
            Translated("The visual scene the file names cannot be found in it."));
    }

    SetProgress(Translated("Loading Materials"), 40);
    LoadMaterials(collada);
    SetProgress(Translated("Loading Shapes"), 50);
    LoadGeometries(collada);
    SetProgress(Translated("Loading Transformers"), 55);
    m_Root = CreateTransformerHierarchy(visualScene);
    SetProgress(Translated("Loading Controllers"), 60);
    LoadControllers(collada);
    ArticulatedBodyAnimation* animation = LoadAnimations(collada);
    SetProgress(Translated("Constructing SceneGraph"), 70);
    AttachVisualScene(visualScene);
    TurnRootToYUp();

    // Undoes the load: the motion and the tree go first, and the library is asked to drop
    // unreferenced assets last, when the tree no longer refers to them. The failure reason stays
    // empty, since the document itself was read.
    if (createSkins && m_Root && !CreateOwnSkins(path, isAccessory)) {
        DiscardAnimation(animation);
        DeleteLoadedTree();
        m_DAE->close(uri);
        ClearMaps();
        g_Library.DeleteUnreferencedAssets();
        return nullptr;
    }

    SetProgress(Translated("Optimizing Geometry"), 80);
    // Needs the entries CreateShape made, so it has to run before ClearMaps.
    for (const auto& [element, shape] : m_GeometryMap) {
        shape->UnifyIndices();
        shape->Triangulate();
    }
    if (animation) {
        AddHoldTracks(animation);
        PlaceAnimation(animation);
    }

    m_DAE->close(uri);
    ClearMaps();
    if (!m_Root) {
        ShowMessageBox(Translated("Failed to load the COLLADA file. In order to solve this problem quickly, please "
                                  "send us the file at")
                + QLatin1Char(' ') + SupportEmailAddress() + QLatin1Char('.'),
            MessageBoxWarning);
    } else if (!m_MissingPictures.isEmpty()) {
        ShowMessage(NamedFilesNotFoundMessage(path, m_MissingPictures));
    }
    return m_Root;
}

// The element must be the document's root, as the cast is not checked. Whatever the asset block
// leaves out keeps the defaults LoadFile has set: one metre per unit, Y up and no SketchUp.
void ColladaLoader::ReadAsset(daeElement* element)
{
    auto* collada = static_cast<domCOLLADA*>(element);
    domAsset* asset = collada->getAsset();
    if (!asset)
        return;
    const domAsset::domContributor_Array& contributors = asset->getContributor_array();
    for (size_t i = 0; i < contributors.getCount(); ++i) {
        domAsset::domContributor::domAuthoring_tool* tool = contributors[i]->getAuthoring_tool();
        if (tool && Text(tool->getValue()).startsWith(QLatin1String(kSketchUpTool, kSketchUpToolLength)))
            m_IsSketchUp = 1;
    }
    if (domAsset::domUnit* unit = asset->getUnit()) {
        // A unit of 0 would shrink every length to nothing, so it is ignored and the unit stays
        // one metre.
        if (unit->getMeter() != 0.0)
            m_UnitScale = static_cast<float>(unit->getMeter());
    }
    if (domAsset::domUp_axis* upAxis = asset->getUp_axis()) {
        switch (upAxis->getValue()) {
        case UPAXISTYPE_X_UP:
            m_UpAxis = UpAxisX;
            break;
        case UPAXISTYPE_Z_UP:
            m_UpAxis = UpAxisZ;
            break;
        default:
            m_UpAxis = UpAxisY;
            break;
        }
    }
}

void ColladaLoader::LoadMaterials(daeElement* element)
{
    auto* collada = static_cast<domCOLLADA*>(element);
    const domLibrary_materials_Array& libraries = collada->getLibrary_materials_array();
    for (size_t l = 0; l < libraries.getCount(); ++l) {
        const domMaterial_Array& materials = libraries[l]->getMaterial_array();
        const size_t count = materials.getCount();
        for (size_t j = 0; j < count; ++j) {
            CreateMaterial(materials[j]);
            // Moves from 40 towards 50, where the shapes begin: the last of 4 materials reports 40
            // + 30 / 4 = 47. Each further library starts again at 40, and an empty one never
            // reaches the division.
            SetProgress(Translated("Loading Materials"), static_cast<int>(40 + 10 * j / count));
        }
    }
}

void ColladaLoader::LoadGeometries(daeElement* element)
{
    auto* collada = static_cast<domCOLLADA*>(element);
    const domLibrary_geometries_Array& libraries = collada->getLibrary_geometries_array();
    for (size_t l = 0; l < libraries.getCount(); ++l) {
        const domGeometry_Array& geometries = libraries[l]->getGeometry_array();
        // The result is not needed here: a geometry that cannot be read gives null and gets no map
        // entry, and the loop goes on with the next.
        for (size_t g = 0; g < geometries.getCount(); ++g)
            CreateShape(geometries[g]);
    }
}

void ColladaLoader::TurnRootToYUp()
{
    if (!m_Root || m_UpAxis == UpAxisY)
        return;
    mat4 rotation = mat4::Identity();
    if (m_UpAxis == UpAxisZ)
        rotation.SetRotation(kMinusQuarterTurn, vec3 {1.0f, 0.0f, 0.0f});
    else
        rotation.SetRotation(kQuarterTurn, vec3 {0.0f, 0.0f, 1.0f});
    // Z up turns by -90 degrees about X, taking (0, 0, 1) to (0, 1, 0); X up turns by +90 degrees
    // about Z, taking (1, 0, 0) there. As the right-hand factor the turn acts before the root's
    // own matrix, whose translation is therefore kept.
    m_Root->SetLocalMatrix(m_Root->GetLocalMatrix() * rotation);
}

void ColladaLoader::DeleteLoadedTree()
{
    DeleteTransformerChildren(m_Root);
    m_Root = nullptr;
}
