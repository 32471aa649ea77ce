# Shared build settings and helpers. Every subsystem folder calls
# vanto_core_library() (no Qt) or vanto_ui_library() (Qt); tests, benchmarks
# and fuzz targets use the helpers below so no folder repeats the boilerplate.

add_library(vanto_build_flags INTERFACE)
target_compile_options(vanto_build_flags INTERFACE -Wall -Wextra -Wpedantic)
# GCC 12 reports overlapping copies inside std::string::replace at -O2 that
# cannot happen (a known compiler fault); the warning would only ever fire there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(vanto_build_flags INTERFACE -Wno-restrict)
endif()
if(VANTO_WERROR)
  target_compile_options(vanto_build_flags INTERFACE -Werror)
endif()
if(VANTO_SANITIZE)
  target_compile_options(vanto_build_flags INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all
                                                     -fno-omit-frame-pointer)
  target_link_options(vanto_build_flags INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

if(VANTO_FUZZ)
  # Coverage instrumentation for every library the fuzz targets link.
  # Every sanitizer report stops the run, so the fuzzer keeps it as a crash.
  target_compile_options(vanto_build_flags INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                                     -fno-sanitize-recover=all)
  target_link_options(vanto_build_flags INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# Every core library, in dependency order; benchmarks, fuzz targets and the
# command-line tool link them through vanto_core_all.
set_property(GLOBAL PROPERTY VANTO_CORE_LIBRARIES "")

# vanto_core_library(NAME DEPENDS lib... [EXCLUDE file...]): a library of
# every .cpp in the calling folder (not its subfolders) but the excluded ones.
# Core libraries must not include Qt.
function(vanto_core_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC vanto_build_flags ${ARG_DEPENDS})
  target_compile_definitions(${name} PRIVATE VANTO_DATA_DIR="${VANTO_DATA_DIR}")
  set_property(GLOBAL APPEND PROPERTY VANTO_CORE_LIBRARIES ${name})
endfunction()

# vanto_ui_library(NAME DEPENDS lib...): Qt Widgets library of every .cpp and
# .ui in the calling folder.
function(vanto_ui_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_library(${name} STATIC ${sources})
  # Only Qt code pays for moc, uic and rcc.
  set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC vanto_build_flags ${ARG_DEPENDS} Qt6::Widgets Qt6::Gui Qt6::Core)
  target_compile_definitions(${name} PRIVATE VANTO_DATA_DIR="${VANTO_DATA_DIR}")
endfunction()

# vanto_gtest(NAME SOURCES files... LIBS libs...): a GoogleTest program run by ctest.
function(vanto_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE vanto_build_flags ${ARG_LIBS} vanto_test_support GTest::gtest GTest::gmock
                                        GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE VANTO_DATA_DIR="${VANTO_DATA_DIR}"
                                             VANTO_FIXTURES_DIR="${VANTO_FIXTURES_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# vanto_qtest(NAME SOURCES files... LIBS libs...): a Qt Test program, offscreen.
function(vanto_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON)
  target_link_libraries(${name} PRIVATE vanto_build_flags ${ARG_LIBS} vanto_test_support Qt6::Test Qt6::Widgets)
  target_compile_definitions(${name} PRIVATE VANTO_DATA_DIR="${VANTO_DATA_DIR}"
                                             VANTO_FIXTURES_DIR="${VANTO_FIXTURES_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# vanto_net_runtime_beside(TARGET): the program loads libnshell2.so by name at
# run time, first from its own directory; build the runtime with it and put
# a copy there, as an installation does. (The system's search through a run
# path would not do: under the sanitizers dlopen looks from their library.)
function(vanto_net_runtime_beside target)
  add_dependencies(${target} nshell2)
  add_custom_command(TARGET ${target} POST_BUILD
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:nshell2> $<TARGET_FILE_DIR:${target}>
                     VERBATIM)
endfunction()
