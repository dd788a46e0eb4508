# Runs AvatarLoadBench (BENCH): on woman_west the rebuild of the skin
# (BM_UpdateSize) and a keystroke of the size page's Width
# (BM_SetTargetWaist), and a tick of the change from woman_west to man_east
# (BM_BodyChange), at one and eight threads, and fails unless every
# run's operator new calls per call are zero.
execute_process(
  COMMAND ${BENCH} "--benchmark_filter=BM_((UpdateSize|SetTargetWaist)/avatar:0|BodyChange/avatar:3)/threads:(1|8)/"
    --benchmark_min_time=0.05 --benchmark_format=json
  OUTPUT_VARIABLE output
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "AvatarLoadBench failed: ${result}")
endif()
string(JSON count LENGTH "${output}" benchmarks)
if(NOT count EQUAL 6)
  message(FATAL_ERROR "AvatarLoadBench printed ${count} runs, not 6:\n${output}")
endif()
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON name GET "${output}" benchmarks ${i} name)
  string(JSON allocations GET "${output}" benchmarks ${i} allocations)
  message(STATUS "${name}: ${allocations} allocations per call")
  if(NOT allocations EQUAL 0)
    message(FATAL_ERROR "${name} allocates ${allocations} times per call after the first")
  endif()
endforeach()
