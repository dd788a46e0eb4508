tandrel_add_test_suite(TandrelGuiTests
  Gui/Dialogs/DialogMessageBoxTest.cpp
  Gui/Dialogs/ModalDialogTest.cpp
  Gui/Dialogs/TitleBarTest.cpp
  Gui/Views/View2DTest.cpp
  Gui/Views/View3DTest.cpp
  Gui/Views/ViewWindow.cpp
  Gui/Views/ViewWindow.h
)
target_link_libraries(TandrelGuiTests PRIVATE TandrelGui Qt6::Test)
target_include_directories(TandrelGuiTests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Gui)
target_compile_definitions(TandrelGuiTests PRIVATE TANDREL_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# The views read their shaders and background beside the test program.
add_dependencies(TandrelGuiTests TandrelRuntimeData)
