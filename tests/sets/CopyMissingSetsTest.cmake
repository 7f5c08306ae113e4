# cmake -DSCRIPT=CopyMissingSets.cmake -DWORK=scratch-dir -P CopyMissingSetsTest.cmake
# A set already beside the program keeps the learner's marks; a missing one
# is copied, also into a build directory that does not exist yet.

function(copy_sets)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSETS_SOURCE=${WORK}/sets -DSETS_TARGET=${WORK}/build
                          -P ${SCRIPT}
                  RESULT_VARIABLE result OUTPUT_QUIET)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "copying the sets failed: ${result}")
  endif()
endfunction()

function(expect_content file expected)
  file(READ "${WORK}/build/${file}" content)
  if(NOT content STREQUAL expected)
    message(FATAL_ERROR "${file} holds \"${content}\", expected \"${expected}\"")
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK}")
file(WRITE "${WORK}/sets/Level 1 Part 01.cdq" "fresh 1")
file(WRITE "${WORK}/sets/Level 1 Part 02.cdq" "fresh 2")

copy_sets()
expect_content("Level 1 Part 01.cdq" "fresh 1")
expect_content("Level 1 Part 02.cdq" "fresh 2")

# The learner marks a question; the set file beside the program changes.
file(WRITE "${WORK}/build/Level 1 Part 01.cdq" "marked 1")
file(REMOVE "${WORK}/build/Level 1 Part 02.cdq")
copy_sets()
expect_content("Level 1 Part 01.cdq" "marked 1")
expect_content("Level 1 Part 02.cdq" "fresh 2")

file(GLOB leftovers "${WORK}/build/*.part")
if(leftovers)
  message(FATAL_ERROR "temporary files left behind: ${leftovers}")
endif()
file(REMOVE_RECURSE "${WORK}")
