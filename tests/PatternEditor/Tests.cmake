tandrel_add_test_suite(TandrelPatternEditorTests
  PatternEditor/LineParameterTest.cpp
  PatternEditor/LineSamplingTest.cpp
  PatternEditor/LineTest.cpp
  PatternEditor/PinTest.cpp
  PatternEditor/PointListTest.cpp
  PatternEditor/RecordFile.h
)
