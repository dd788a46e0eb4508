tandrel_add_test_suite(TandrelDataTests
  Data/AvatarBoardsTest.cpp
  Data/AvatarDataTest.cpp
  Data/AvatarFiles.h
)
