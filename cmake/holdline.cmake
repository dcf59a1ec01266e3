# One library per source folder: every .cpp in the folder is compiled in, so adding a file needs no
# edit here. A folder with headers only becomes an INTERFACE library.
# Records a target's files and the project libraries it declares for scripts/check-layering, which
# fails the tests on an upward include or an include of a library the target does not declare.
function(holdline_layer target)
  cmake_parse_arguments(ARG "" "" "FILES;DEPS" ${ARGN})
  set(relative "")
  foreach(file ${ARG_FILES})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${file})
    list(APPEND relative ${rel})
  endforeach()
  string(JOIN " " files ${relative})
  string(JOIN " " deps ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY HOLDLINE_LAYERS "${target}\t${deps}\t${files}")
endfunction()

# Writes what holdline_layer recorded, for the layering check.
function(holdline_write_layers path)
  get_property(layers GLOBAL PROPERTY HOLDLINE_LAYERS)
  string(JOIN "\n" text ${layers})
  file(WRITE ${path} "${text}\n")
endfunction()

function(holdline_library target dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.hpp)
  holdline_layer(${target} FILES ${sources} ${headers} DEPS ${ARG_DEPS})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# One test program per tests/ folder, each test case registered with CTest on its own.
function(holdline_tests target dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} holdline_test_support GTest::gtest GTest::gmock)
  # Plain names for parameterised cases: their values often hold pointers, which would put
  # addresses into the test names.
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT 120)
endfunction()
