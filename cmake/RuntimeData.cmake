# The data files the program reads at run time sit beside the binary, as installed.
add_custom_target(TandrelRuntimeData ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/Data ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/Source/Shader ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Source/Shader
  COMMENT "Copying run-time data beside the binaries")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/Data/ DESTINATION bin)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/Source/Shader DESTINATION bin/Source)
