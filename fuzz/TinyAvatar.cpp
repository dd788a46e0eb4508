/*
 * Writes a small COLLADA avatar to the scratch folder, loads it through a scene graph, adds one
 * board and one point to the global library and saves the lot as an avatar set. The saver is
 * handed only a path and takes the content from g_Library, so the order is fixed: load, add, save,
 * then clear. The cleanup of boards, points and file records is a function of its own, so it can
 * also be called without writing a set.
 */
#include "TinyAvatar.h"

#include "FuzzTarget.h"

#include "Avatar/Avatar.h"
#include "Files/AvatarSetFile.h"
#include "GuiBase/SceneGraph.h"
#include "Ingredient/Content/Arrangement.h"
#include "Ingredient/Content/Pan.h"
#include "Ingredient/Scene/Library.h"

#include <QFile>

#include <vector>

namespace TandrelFuzz {

namespace {

// A quad skinned rigidly and a joint chain up to the head's tip, in mm.
const char* const kTinyAvatar = R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset><unit name="millimetre" meter="0.001"/><up_axis>Y_UP</up_axis></asset>
  <library_geometries>
    <geometry id="Body-mesh">
      <mesh>
        <source id="Body-positions">
          <float_array id="Body-positions-array" count="12">-200 0 0 200 0 0 200 400 0 -200 400 0</float_array>
          <technique_common>
            <accessor source="#Body-positions-array" count="4" stride="3">
              <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/>
            </accessor>
          </technique_common>
        </source>
        <vertices id="Body-vertices"><input semantic="POSITION" source="#Body-positions"/></vertices>
        <triangles count="2"><input semantic="VERTEX" source="#Body-vertices" offset="0"/><p>0 1 2 0 2 3</p></triangles>
      </mesh>
    </geometry>
  </library_geometries>
  <library_visual_scenes>
    <visual_scene id="Scene">
      <node id="j_c_hips" name="j_c_hips" sid="j_c_hips" type="JOINT">
        <matrix>1 0 0 0 0 1 0 900 0 0 1 0 0 0 0 1</matrix>
        <node id="j_c_headTip" name="j_c_headTip" sid="j_c_headTip" type="JOINT">
          <matrix>1 0 0 0 0 1 0 700 0 0 1 0 0 0 0 1</matrix>
        </node>
      </node>
      <node id="Body" name="Body" type="NODE"><instance_geometry url="#Body-mesh"/></node>
    </visual_scene>
  </library_visual_scenes>
  <scene><instance_visual_scene url="#Scene"/></scene>
</COLLADA>
)";

} // namespace

void ForgetBoardsAndPoints()
{
    Tandrel::Library& library = Tandrel::g_Library;
    // The pointers are copied into a vector first, so the removal does not walk the same list it
    // is shrinking. The arrangements below are treated the same way.
    library.RemovePans(std::vector<Tandrel::Pan*>(library.GetPans().begin(), library.GetPans().end()));
    library.RemoveArrangements(
        std::vector<Tandrel::Arrangement*>(library.GetArrangements().begin(), library.GetArrangements().end()));
    for (int file = 0; file < Tandrel::SceneFileCount; ++file)
        library.GetFileRecord(static_cast<Tandrel::SceneFile>(file)).SetFile(QStringLiteral("NULL"));
}

QString WriteTinyAvatarSet(const QString& path)
{
    const QString model = ScratchFolder() + QStringLiteral("tiny.dae");
    QFile file(model);
    // QFile::write gives -1 on failure. Either failure returns an empty path before the global
    // library is touched.
    if (!file.open(QIODevice::WriteOnly) || file.write(kTinyAvatar) < 0)
        return {};
    // Closing flushes the buffered document; LoadAvatar opens it by name while this QFile is still
    // in scope.
    file.close();
    QString archive;
    {
        // The scene lives only in this block, so it is destroyed before the boards and points are
        // removed.
        Tandrel::SceneGraph scene;
        scene.LoadAvatar(model, 1.0f, false, 0, 1, 2, false, false, false, false);
        Tandrel::Library& library = Tandrel::g_Library;
        auto* board = new Tandrel::Pan();
        board->SetName(QStringLiteral("Body Band"));
        library.AddPan(board);
        // Both file records name the model, a file that exists, instead of the "NULL" that the
        // cleanup puts back.
        library.GetFileRecord(Tandrel::SceneFilePan).SetFile(model);
        auto* point = new Tandrel::Arrangement();
        point->SetName(QStringLiteral("Body Band Front"));
        library.AddArrangement(point);
        library.GetFileRecord(Tandrel::SceneFileArrangement).SetFile(model);
        archive = Tandrel::SaveAvatarSetFile(path);
        // Clearing has to follow the save, which would otherwise find no avatar to write.
        library.GetAvatar().Clear();
    }
    ForgetBoardsAndPoints();
    return archive;
}

} // namespace TandrelFuzz
