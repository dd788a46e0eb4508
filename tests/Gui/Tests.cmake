# The main window's form, panels and property browser, in real windows.
find_package(Qt6 REQUIRED COMPONENTS Test)
tandrel_add_test_suite(TandrelGuiTests
  Gui/Form/ExpectedForm.h
  Gui/Form/TandrelKeldarClassTest.cpp
  Gui/Panels/ExpectedCatalogue.h
  Gui/PropertyBrowser/Core/QtAbstractPropertyBrowserTest.cpp
  Gui/PropertyBrowser/Core/QtBoolEditTest.cpp
  Gui/PropertyBrowser/Core/QtPropertyTest.cpp
  Gui/PropertyBrowser/Core/ValueDisplayTest.cpp
  Gui/PropertyBrowser/Factories/EditorWindow.h
  Gui/PropertyBrowser/Factories/QtCheckBoxFactoryTest.cpp
  Gui/PropertyBrowser/Factories/QtDoubleSpinBoxFactoryTest.cpp
  Gui/PropertyBrowser/Factories/QtEnumEditorFactoryTest.cpp
  Gui/PropertyBrowser/Factories/QtLineEditFactoryTest.cpp
  Gui/PropertyBrowser/Factories/QtSliderFactoryTest.cpp
  Gui/PropertyBrowser/Factories/QtSpinBoxFactoryTest.cpp
  Gui/PropertyBrowser/Managers/QtBoolPropertyManagerTest.cpp
  Gui/PropertyBrowser/Managers/QtColorPropertyManagerTest.cpp
  Gui/PropertyBrowser/Managers/QtDoublePropertyManagerTest.cpp
  Gui/PropertyBrowser/Managers/QtEnumPropertyManagerTest.cpp
  Gui/PropertyBrowser/Managers/QtFilePropertyManagerTest.cpp
  Gui/PropertyBrowser/Managers/QtIntPropertyManagerTest.cpp
  Gui/PropertyBrowser/Managers/QtStringPropertyManagerTest.cpp
  Gui/PropertyBrowser/Managers/SignalLog.h
  Gui/PropertyBrowser/RecordingHost.cpp
  Gui/PropertyBrowser/RecordingHost.h
  Gui/PropertyBrowser/Tree/QtTreePropertyBrowserTest.cpp
)
target_link_libraries(TandrelGuiTests PRIVATE TandrelGui Qt6::Test)
