tandrel_add_test_suite(TandrelGuiTests
  Gui/Dialogs/DialogMessageBoxTest.cpp
  Gui/Dialogs/ModalDialogTest.cpp
  Gui/Dialogs/TitleBarTest.cpp
)
target_link_libraries(TandrelGuiTests PRIVATE TandrelGui Qt6::Test)
