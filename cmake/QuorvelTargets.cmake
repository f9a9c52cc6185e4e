# One static library per subsystem folder: every .cpp of the folder is built
# into it, so adding a class means adding its file pair and nothing else.
function(quorvel_subsystem name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER sources INCLUDE REGEX "\\.cpp$|\\.h$|\\.qrc$")
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(NOT cpp)
    # A subsystem not written yet: others can already name it.
    add_library(quorvel_${name} INTERFACE)
    target_include_directories(quorvel_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(quorvel_${name} INTERFACE ${ARG_LINKS})
    return()
  endif()
  add_library(quorvel_${name} STATIC ${sources})
  target_include_directories(quorvel_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(quorvel_${name} PRIVATE -Wall -Wextra)
  target_link_libraries(quorvel_${name} PUBLIC ${ARG_LINKS})
endfunction()

# What every test runs with: offscreen, and knowing where the sources are.
set(quorvel_test_env "QT_QPA_PLATFORM=offscreen;QUORVEL_SOURCE_DIR=${PROJECT_SOURCE_DIR}")

# One Qt Test executable per tst_*.cpp file; every test runs offscreen.
function(quorvel_tests)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" folder "${folder}")
  foreach(test ${tests})
    get_filename_component(base ${test} NAME_WE)
    set(target ${folder}_${base})
    add_executable(${target} ${test})
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    target_link_libraries(${target} PRIVATE Qt6::Test ${ARG_LINKS})
    set(env "${quorvel_test_env}")
    # A test that starts with "// needs: keyring" runs in a session with an unlocked keyring,
    # and once more with no session bus at all.
    file(STRINGS ${test} needs LIMIT_COUNT 1 REGEX "^// needs: keyring")
    if(needs)
      add_test(NAME ${target} COMMAND ${PROJECT_SOURCE_DIR}/tests/with-keyring $<TARGET_FILE:${target}>)
      add_test(NAME ${target}_nobus COMMAND ${target})
      set_tests_properties(${target}_nobus PROPERTIES TIMEOUT 600
        ENVIRONMENT "${env};QUORVEL_NO_KEYRING=1;DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent")
    else()
      add_test(NAME ${target} COMMAND ${target})
    endif()
    # Generous: the sanitizer build on a two-core machine is several times slower.
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
  endforeach()
endfunction()

# The test that feeds every input of a fuzz target's corpus once through `target` (tests/fuzz),
# run as `command`. A fuzz target keeps its application to the end of the process, so the font
# caches that Qt's text layout fills stay too: under the sanitizers it runs with the fuzzer's
# leak suppressions.
function(quorvel_corpus_replay target)
  add_test(NAME ${target}_corpus COMMAND ${ARGN})
  set(env "${quorvel_test_env}")
  if(QUORVEL_SANITIZED)
    list(APPEND env "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/scripts/fuzz-lsan.supp:print_suppressions=0")
  endif()
  set_tests_properties(${target}_corpus PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
endfunction()
