tandrel_add_test_suite(TandrelGuiBaseTests
  GuiBase/CPBufferTest.cpp
  GuiBase/FramebufferObjectTest.cpp
  GuiBase/MainFrameBaseCacheExportTest.cpp
  GuiBase/MainFrameBaseObjExportTest.cpp
  GuiBase/MainFrameBaseTest.cpp
  GuiBase/RecordedGarmentFixture.h
  GuiBase/RunModeScope.h
  GuiBase/SceneGraphMeshFilesTest.cpp
  GuiBase/SceneGraphRecordingTest.cpp
  GuiBase/SceneGraphTest.cpp
  GuiBase/TextTest.cpp
  GuiBase/TextureModesTest.cpp
  GuiBase/View3DBaseTest.cpp
)
# The renderer reads its shaders and background beside the test program.
add_dependencies(TandrelGuiBaseTests TandrelRuntimeData)
