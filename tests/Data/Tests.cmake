tandrel_add_test_suite(TandrelDataTests
  Data/AvatarBoardsTest.cpp
  Data/AvatarDataTest.cpp
  Data/AvatarFiles.h
  Data/AvatarPackingTest.cpp
  Data/StartupProjectTest.cpp
)
# The packing test runs the packer of the shipped avatar files.
target_link_libraries(TandrelDataTests PRIVATE TandrelAvatarPacking)
target_compile_definitions(TandrelDataTests PRIVATE TANDREL_PACK_AVATARS="$<TARGET_FILE:TandrelPackAvatars>")
add_dependencies(TandrelDataTests TandrelPackAvatars)
# The start-up project test runs its maker and reads the project beside
# the test program.
target_link_libraries(TandrelDataTests PRIVATE TandrelStartupProjectMaking)
target_compile_definitions(TandrelDataTests PRIVATE TANDREL_STARTUP_PROJECT="$<TARGET_FILE:TandrelStartupProject>")
add_dependencies(TandrelDataTests TandrelStartupProject TandrelRuntimeData)
