# Small helpers shared by the project's CMake files.

# vanto_library(<name> DIR <folder> [DEPS <targets>...])
# A static library of every .cpp in <folder>; an interface library while the folder holds headers only.
function(vanto_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# vanto_test(<name> KIND unit|app|x11|keyring|e2e SOURCES <files>... LIBS <targets>... [DISPLAY])
# One test binary, run by ctest through the isolation wrapper. DISPLAY takes the "display" resource lock.
function(vanto_test name)
  cmake_parse_arguments(ARG "DISPLAY" "KIND;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${name}
           COMMAND ${PROJECT_SOURCE_DIR}/tests/support/isolated ${ARG_KIND} $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES LABELS ${ARG_KIND})
  if(ARG_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  endif()
  if(ARG_DISPLAY OR ARG_KIND STREQUAL "x11" OR ARG_KIND STREQUAL "e2e")
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK display)
  endif()
endfunction()

# vanto_fuzzer(<name> SOURCES <files>... LIBS <targets>...)
# A libFuzzer target; its seed corpus lives in tests/data/fuzz/<name>/.
function(vanto_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set_property(GLOBAL APPEND PROPERTY VANTO_FUZZERS ${name})
endfunction()

# vanto_benchmark(<name> SOURCES <files>... LIBS <targets>...)
function(vanto_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  set_property(GLOBAL APPEND PROPERTY VANTO_BENCHMARKS ${name})
endfunction()

# vanto_embedded_resources(<target> <name>=<file>...): compiles the files into <target> as the table behind
# Resources::get (core/support/Resources.h).
function(vanto_embedded_resources target)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/EmbeddedResources.cpp")
  set(files)
  foreach(pair ${ARGN})
    string(REPLACE "=" ";" parts "${pair}")
    list(GET parts 1 file)
    list(APPEND files ${file})
  endforeach()
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} "-DPAIRS=${ARGN}" -DOUTPUT=${out} -P ${PROJECT_SOURCE_DIR}/cmake/Embed.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/Embed.cmake
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
