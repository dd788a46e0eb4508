tandrel_add_test_suite(TandrelCommonTests
  Common/ErrorReportTest.cpp
  Common/GLContextTest.cpp
  Common/TDProgressBarTest.cpp
)
