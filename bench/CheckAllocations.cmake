# Runs cloth-bench (BENCH) on the sheet, drape and garment scenes for 60
# frames at one and eight threads, every region fixed at that count, and
# fails unless every run's allocations per step (counted over frames 30 to
# 59) is zero.
foreach(scene sheet drape garment)
  execute_process(
    COMMAND ${BENCH} --scene ${scene} --n 41 --threads 1,8 --fixed-threads --frames 60 --no-header
    OUTPUT_VARIABLE output
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cloth-bench --scene ${scene} failed: ${result}")
  endif()
  string(REPLACE "\n" ";" lines "${output}")
  set(runs 0)
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^${scene},")
      continue()
    endif()
    string(REPLACE "," ";" fields "${line}")
    list(GET fields 3 threads)
    list(GET fields 13 allocations)
    message(STATUS "${scene}, ${threads} threads: ${allocations} allocations per step")
    if(NOT allocations STREQUAL "0.0")
      message(FATAL_ERROR "${scene} at ${threads} threads allocates ${allocations} times per step after the first simulated second")
    endif()
    math(EXPR runs "${runs} + 1")
  endforeach()
  if(NOT runs EQUAL 2)
    message(FATAL_ERROR "cloth-bench --scene ${scene} printed ${runs} runs, not 2:\n${output}")
  endif()
endforeach()
