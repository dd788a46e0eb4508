tandrel_add_test_suite(TandrelGuiBaseTests
  GuiBase/MainFrameBaseTest.cpp
  GuiBase/View3DBaseTest.cpp
)
