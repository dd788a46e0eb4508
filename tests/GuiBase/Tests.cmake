tandrel_add_test_suite(TandrelGuiBaseTests
  GuiBase/CPBufferTest.cpp
  GuiBase/FramebufferObjectTest.cpp
  GuiBase/MainFrameBaseTest.cpp
  GuiBase/RunModeScope.h
  GuiBase/SceneGraphAvatarFilesTest.cpp
  GuiBase/SceneGraphRecordingTest.cpp
  GuiBase/SceneGraphSetUpTest.cpp
  GuiBase/SceneGraphTest.cpp
  GuiBase/TextTest.cpp
  GuiBase/TextureEditGizmoTest.cpp
  GuiBase/TextureModesTest.cpp
  GuiBase/TransformGizmoTest.cpp
  GuiBase/View3DBaseNavigationTest.cpp
  GuiBase/View3DBaseTest.cpp
  GuiBase/ViewControlSettingScope.h
)
# The renderer reads its shaders and background beside the test program.
add_dependencies(TandrelGuiBaseTests TandrelRuntimeData)
