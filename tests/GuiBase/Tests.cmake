tandrel_add_test_suite(TandrelGuiBaseTests
  GuiBase/SceneGraphTest.cpp
  GuiBase/View3DBaseTest.cpp
)
