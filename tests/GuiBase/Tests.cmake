tandrel_add_test_suite(TandrelGuiBaseTests
  GuiBase/CPBufferTest.cpp
  GuiBase/FramebufferObjectTest.cpp
  GuiBase/TextTest.cpp
  GuiBase/View3DBaseTest.cpp
)
