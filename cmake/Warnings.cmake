# Warnings stay on for our own targets and are kept at zero.
function(tandrel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
