# Checks the include direction of the folders under ROOT: a program folder includes only itself
# and the folders to its left in
#   platform <- ui <- charges <- config <- directory <- acquisition <- reports <- app,
# konvert/ only ui/ and platform/, rirezord/ up to acquisition/, rirezor_report/ up to reports/,
# central/ (the shared store) up to reports/, and rirezord/ and rirezor_report/ also central/;
# tools/ any program folder; tests/, bench/ and fuzz/ anything. No other folder includes tests/,
# bench/ or fuzz/. Every offending include is printed; the script fails when there is one.
#
#   cmake -DROOT=<source folder> -P check_includes.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source folder> -P check_includes.cmake")
endif()

set(chain platform ui charges config directory acquisition reports app)
set(allowed_konvert konvert ui platform)
set(allowed_central central platform ui charges config directory acquisition reports)
set(allowed_rirezord rirezord central platform ui charges config directory acquisition)
set(allowed_rirezor_report rirezor_report central platform ui charges config directory acquisition
    reports)
set(allowed_tools tools konvert rirezord rirezor_report central ${chain})
set(position 0)
foreach(folder IN LISTS chain)
  math(EXPR position "${position} + 1")
  list(SUBLIST chain 0 ${position} allowed_${folder})
endforeach()

set(violations 0)
foreach(folder ${chain} konvert central rirezord rirezor_report tools)
  file(GLOB_RECURSE sources LIST_DIRECTORIES false "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  list(SORT sources)
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
      string(FIND "${included}" "/" slash)
      if(slash EQUAL -1)
        set(target "(no folder)")
      else()
        string(SUBSTRING "${included}" 0 ${slash} target)
      endif()
      if(NOT target IN_LIST allowed_${folder})
        file(RELATIVE_PATH shown "${ROOT}" "${source}")
        message("${shown} includes ${included}")
        math(EXPR violations "${violations} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) against the direction of the folders")
endif()
message("include direction kept")
