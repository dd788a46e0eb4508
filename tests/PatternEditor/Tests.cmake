tandrel_add_test_suite(TandrelPatternEditorTests
  PatternEditor/LineSamplingTest.cpp
  PatternEditor/LineTest.cpp
  PatternEditor/PinTest.cpp
  PatternEditor/PointListTest.cpp
  PatternEditor/RecordFile.h
)
