# The main window's form, panels and property browser, in real windows.
find_package(Qt6 REQUIRED COMPONENTS Test)
tandrel_add_test_suite(TandrelGuiTests
  Gui/Form/ExpectedForm.h
  Gui/Form/TandrelKeldarClassTest.cpp
)
target_link_libraries(TandrelGuiTests PRIVATE TandrelGui Qt6::Test)
