tandrel_add_test_suite(TandrelAvatarTests
  Avatar/PoseFileTest.cpp
)
