tandrel_add_test_suite(TandrelCommonTests
  Common/GLContextTest.cpp
  Common/GeometricTestsTest.cpp
  Common/VectorTest.cpp
)
