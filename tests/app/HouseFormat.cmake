# The sources keep the house style of .clang-format: every C++ file of src/, tests/ and bench/ is as
# clang-format writes it. Run as a test:
#   cmake -DSOURCE_DIR=<checkout> -DCLANG_FORMAT=<clang-format> -P HouseFormat.cmake
# It prints each place that differs and fails when there is one.
file(GLOB_RECURSE files LIST_DIRECTORIES false
     "${SOURCE_DIR}/src/*.cpp" "${SOURCE_DIR}/src/*.h"
     "${SOURCE_DIR}/tests/*.cpp" "${SOURCE_DIR}/tests/*.h"
     "${SOURCE_DIR}/bench/*.cpp" "${SOURCE_DIR}/bench/*.h")
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "No source found under ${SOURCE_DIR}")
endif()
execute_process(COMMAND "${CLANG_FORMAT}" --dry-run -Werror ${files}
                WORKING_DIRECTORY "${SOURCE_DIR}"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Sources not in the house style (clang-format -i on them, or scripts/lint, shows where)")
endif()
message(STATUS "${count} sources in the house style")
