# The views, dialogs, the main window's form, panels and property browser,
# in real windows.
find_package(Qt6 REQUIRED COMPONENTS Test)
tandrel_add_test_suite(TandrelGuiTests
  Gui/Dialogs/CheckToUpdateTest.cpp
  Gui/Dialogs/DialogCreateCircleTest.cpp
  Gui/Dialogs/DialogCreateRectangleTest.cpp
  Gui/Dialogs/DialogGraphicOptionTest.cpp
  Gui/Dialogs/DialogMessageBoxTest.cpp
  Gui/Dialogs/DialogSetLineLengthTest.cpp
  Gui/Dialogs/DialogTitle.h
  Gui/Dialogs/DialogTranslateTest.cpp
  Gui/Dialogs/FileOptionDialogsTest.cpp
  Gui/Dialogs/InputDialogClassesTest.cpp
  Gui/Dialogs/ModalDialogTest.cpp
  Gui/Dialogs/TDColorDialogTest.cpp
  Gui/Dialogs/TitleBarTest.cpp
  Gui/Drape/DrapeProgramTest.cpp
  Gui/Form/ExpectedForm.h
  Gui/Form/TandrelKeldarClassTest.cpp
  Gui/Panels/ExpectedCatalogue.h
  Gui/Panels/FabricPropertySlidersTest.cpp
  Gui/Panels/PanelsFixture.h
  Gui/Panels/PropertyPanelsTest.cpp
  Gui/Panels/PropertyTreeCatalogueTest.cpp
  Gui/PropertyBrowser/Core/QtAbstractPropertyBrowserTest.cpp
  Gui/PropertyBrowser/Core/QtBoolEditTest.cpp
  Gui/PropertyBrowser/Core/QtPropertyTest.cpp
  Gui/PropertyBrowser/Core/ValueDisplayTest.cpp
  Gui/PropertyBrowser/Editors/QtColorEditorFactoryTest.cpp
  Gui/PropertyBrowser/Editors/QtFontEditorFactoryTest.cpp
  Gui/PropertyBrowser/Editors/QtPresetFileFactoryTest.cpp
  Gui/PropertyBrowser/Editors/QtSliderAndDoubleSpinEditorFactoryTest.cpp
  Gui/PropertyBrowser/Editors/QtSliderAndSpinEditorFactoryTest.cpp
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
  Gui/PropertyBrowser/ModalScript.h
  Gui/PropertyBrowser/RecordingHost.cpp
  Gui/PropertyBrowser/RecordingHost.h
  Gui/PropertyBrowser/Tree/QtTreePropertyBrowserTest.cpp
  Gui/Views/DressedScene.h
  Gui/Views/View2DCommandsTest.cpp
  Gui/Views/View2DTest.cpp
  Gui/Views/View3DCommandsTest.cpp
  Gui/Views/View3DInteractionTest.cpp
  Gui/Views/View3DTest.cpp
  Gui/Views/ViewWindow.cpp
  Gui/Views/ViewWindow.h
)
target_link_libraries(TandrelGuiTests PRIVATE TandrelGui TandrelDrapeScene Qt6::Test)
target_include_directories(TandrelGuiTests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Gui)
target_compile_definitions(TandrelGuiTests PRIVATE TANDREL_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# The views read their shaders and background beside the test program.
add_dependencies(TandrelGuiTests TandrelRuntimeData)

# The program's shell: single instance, command line, style, frame, update
# notice and the whole start-up. A program of its own, because starting the
# program sets application-wide state (style, font, style sheet).
tandrel_add_test_suite(TandrelShellTests
  Cloth/AllocationCounter.cpp
  Cloth/AllocationCounter.h
  Gui/AnimationEditor/AnimationEditorTest.cpp
  Gui/AnimationEditor/AnimationEditorWindow.h
  Gui/AnimationEditor/TimeLineCellTest.cpp
  Gui/AvatarDialogs/AvatarChangeWithGarmentTest.cpp
  Gui/AvatarDialogs/AvatarDialogsWindow.h
  Gui/AvatarDialogs/AvatarEditorAtStartTest.cpp
  Gui/AvatarDialogs/AvatarSizingDialogsTest.cpp
  Gui/AvatarDialogs/BvhImportTest.cpp
  Gui/AvatarDialogs/DialogAccFileMakerTest.cpp
  Gui/AvatarDialogs/DialogAvatarEditorTest.cpp
  Gui/AvatarDialogs/GarmentOnBody.h
  Gui/AvatarDialogs/SizeChangeWithGarmentTest.cpp
  Gui/Dialogs/DialogStretchingRatioDisplayTest.cpp
  Gui/Dialogs/Program/DialogAboutTest.cpp
  Gui/Dialogs/Program/DialogOctaneTest.cpp
  Gui/Dialogs/Program/DialogPreferenceShortcutsTest.cpp
  Gui/Dialogs/Program/DialogPreferenceTest.cpp
  Gui/Dialogs/Program/DialogPreferenceViewControlTest.cpp
  Gui/Dialogs/Program/PreferenceWindow.h
  Gui/MainWindow/BuiltWindow.h
  Gui/MainWindow/ClothRecordingTest.cpp
  Gui/MainWindow/HandedLinesTest.cpp
  Gui/MainWindow/OctaneExportTest.cpp
  Gui/MainWindow/OctaneWindow.h
  Gui/MainWindow/PackagePicturesWindowTest.cpp
  Gui/MainWindow/ProjectSaveWindowTest.cpp
  Gui/MainWindow/ProjectOpenWindowTest.cpp
  Gui/MainWindow/StandInRenderer.h
  Gui/MainWindow/TandrelKeldarCommandLineTest.cpp
  Gui/MainWindow/TandrelKeldarCommandsTest.cpp
  Gui/MainWindow/TandrelKeldarConnectionsTest.cpp
  Gui/MainWindow/TandrelKeldarFileCommandsTest.cpp
  Gui/MainWindow/TandrelKeldarFilesTest.cpp
  Gui/MainWindow/TandrelKeldarLanguageTest.cpp
  Gui/MainWindow/TandrelKeldarMenusTest.cpp
  Gui/MainWindow/TandrelKeldarRunModesTest.cpp
  Gui/MainWindow/StartedFiles.h
  Gui/MainWindow/StartedProgram.h
  Gui/MainWindow/StartupProjectWindow.h
  Gui/MainWindow/SceneTakes.h
  Gui/MainWindow/TandrelKeldarStartupTest.cpp
  Gui/MainWindow/TandrelKeldarStateTest.cpp
  Gui/MainWindow/TandrelKeldarTest.cpp
  Gui/Panels/ColourAndSliderEditsTest.cpp
  Gui/Panels/PanelRefreshTest.cpp
  Gui/Panels/PanelDoors.h
  Gui/Panels/PanelWindow.h
  Gui/Panels/PieceTexturesTest.cpp
  Gui/Panels/PropertyEditsTest.cpp
  Gui/SceneTree/SelectTreeCtrlTest.cpp
  Gui/Shell/AccessTokenTest.cpp
  Gui/Shell/BatchRunTest.cpp
  Gui/Shell/CommandLineTest.cpp
  Gui/Shell/DocumentationTest.cpp
  Gui/Shell/DrapeRunTest.cpp
  Gui/Shell/KeyboardEdit.h
  Gui/Shell/QuitCatcher.h
  Gui/Shell/ScriptedDialogs.h
  Gui/Shell/SingleInstancePeerTest.cpp
  Gui/Shell/StartupTest.cpp
  Gui/Shell/TDStyleTest.cpp
  Gui/Shell/TDTitleBarTest.cpp
  Gui/Shell/TitleFrameTest.cpp
  Gui/Shell/UncommittedTextWatchTest.cpp
  Gui/Shell/UpdateServiceTest.cpp
)
target_link_libraries(TandrelShellTests PRIVATE TandrelGui Qt6::Test)
target_include_directories(TandrelShellTests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Gui)
target_compile_definitions(TandrelShellTests PRIVATE TANDREL_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots"
  TANDREL_PROGRAM_PATH="$<TARGET_FILE:TandrelKeldar2>"
  TANDREL_DRAPE_PATH="$<TARGET_FILE:TandrelDrape>"
  TANDREL_THREAD_WAITS_PROBE_PATH="$<TARGET_FILE:TandrelThreadWaitsProbe>")
# The program's start as main runs it, with a child that shows what it
# inherits.
add_executable(TandrelThreadWaitsProbe Gui/Shell/ThreadWaitsProbe.cpp ${CMAKE_SOURCE_DIR}/Source/Simulation/Solver/ThreadWaits.cpp)
target_include_directories(TandrelThreadWaitsProbe PRIVATE ${CMAKE_SOURCE_DIR}/Source)
tandrel_warnings(TandrelThreadWaitsProbe)
# The program reads its shaders, background and style sheet beside the test
# program; the tests also start the program and the headless drape.
add_dependencies(TandrelShellTests TandrelRuntimeData TandrelKeldar2 TandrelDrape TandrelThreadWaitsProbe)

# The whole job a new user does in the window, from the first start to the
# exported cloth: a program of its own, since it starts the program.
tandrel_add_test_suite(TandrelWholeJobTests
  Gui/Panels/PanelDoors.h
  Gui/WholeJob/WholeJobTest.cpp
)
target_link_libraries(TandrelWholeJobTests PRIVATE TandrelGui Qt6::Test)
target_include_directories(TandrelWholeJobTests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Gui)
target_compile_definitions(TandrelWholeJobTests PRIVATE TANDREL_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
add_dependencies(TandrelWholeJobTests TandrelRuntimeData)
