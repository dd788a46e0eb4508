tandrel_add_test_suite(TandrelCommonTests
  Common/GLContextTest.cpp
  Common/VectorTest.cpp
)
