tandrel_add_test_suite(TandrelPatternEditorTests
  PatternEditor/LineTest.cpp
  PatternEditor/PinTest.cpp
  PatternEditor/PointListTest.cpp
  PatternEditor/RecordFile.h
)
