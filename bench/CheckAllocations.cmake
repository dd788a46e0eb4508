# Runs cloth-bench (BENCH) on the sheet, drape and garment scenes for 60
# frames and fails unless every run's allocations per step (counted over
# frames 30 to 59) is zero: at one and eight threads with every region fixed
# at that count, and at eight threads with every region at one thread until
# frame 30 (a region's first run of a larger team, as when its timed choice
# rises, must find its memory ready).
function(check_runs scene expected)
  string(REPLACE ";" " " shown "${ARGN}")
  execute_process(
    COMMAND ${BENCH} --scene ${scene} --n 41 --frames 60 --no-header ${ARGN}
    OUTPUT_VARIABLE output
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cloth-bench --scene ${scene} ${shown} failed: ${result}")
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
    message(STATUS "${scene}, ${threads} threads ${shown}: ${allocations} allocations per step")
    if(NOT allocations STREQUAL "0.0")
      message(FATAL_ERROR "${scene} at ${threads} threads (${shown}) allocates ${allocations} times per step after the first simulated second")
    endif()
    math(EXPR runs "${runs} + 1")
  endforeach()
  if(NOT runs EQUAL expected)
    message(FATAL_ERROR "cloth-bench --scene ${scene} ${shown} printed ${runs} runs, not ${expected}:\n${output}")
  endif()
endfunction()

foreach(scene sheet drape garment)
  check_runs(${scene} 2 --threads 1,8 --fixed-threads)
  check_runs(${scene} 1 --threads 8 --rising-threads)
endforeach()
