tandrel_add_test_suite(TandrelFilesTests
  Files/Amx/AmxReaderTest.cpp
  Files/AvatarSetFileTest.cpp
  Files/Dxf/DxfBlockTest.cpp
  Files/Dxf/DxfDrawingTest.cpp
  Files/Dxf/DxfExporterTest.cpp
  Files/Dxf/DxfFileReaderTest.cpp
  Files/Dxf/DxfModelTest.cpp
  Files/Dxf/DxfTestText.h
  Files/ExchangeRoundTripTest.cpp
  Files/Garment/GarmentFileTest.cpp
  Files/Garment/GarmentFixture.h
  Files/Garment/GarmentRoundTripTest.cpp
  Files/Mesh/MeshFileNamesTest.cpp
  Files/Mesh/MeshFileTest.h
  Files/Mesh/MtlLoaderTest.cpp
  Files/Mesh/ObjExportTest.cpp
  Files/Mesh/ObjLoaderTest.cpp
  Files/Mesh/RecordedGarmentFixture.h
  Files/Mesh/StlLoaderTest.cpp
  Files/Mesh/VertexCacheLoaderTest.cpp
  Files/Mesh/VertexCacheReadersTest.cpp
  Files/Mesh/VertexCacheWritersTest.cpp
  Files/Pacx/PacxAvatarPresetsTest.cpp
  Files/Pacx/PacxFileReadTest.cpp
  Files/Pacx/PacxFileWriteTest.cpp
  Files/Pacx/PacxGarmentLoadingTest.cpp
  Files/Project/ProjectDescriptionTest.cpp
  Files/Project/ProjectFileTest.cpp
  Files/SceneComparisonTest.cpp
)
# The garment and project tests set up the scene root, which reads the
# program's presets beside the test program.
add_dependencies(TandrelFilesTests TandrelRuntimeData)
