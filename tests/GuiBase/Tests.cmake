tandrel_add_test_suite(TandrelGuiBaseTests
  GuiBase/View3DBaseTest.cpp
)
