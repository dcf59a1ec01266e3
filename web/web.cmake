# Settings of the browser build (emcmake cmake; scripts/web-build). Included from the top-level
# CMakeLists.txt only under Emscripten, before the libraries are added, so everything below
# applies to every target of the build.

# GoogleTest and Google Benchmark are not built for WASM and the sanitizers have no page runtime:
# the checks of this build are the node and browser tests in tests/web (scripts/web-test).
set(HOLDLINE_TESTS OFF CACHE BOOL "Build the tests" FORCE)
set(HOLDLINE_BENCH OFF CACHE BOOL "Build the benchmarks" FORCE)
set(HOLDLINE_SANITIZE OFF CACHE BOOL "Build with address and undefined-behaviour sanitizers" FORCE)

# Debian's Emscripten finds its JS optimiser's acorn only through NODE_PATH: set it for every
# link, so a build started without it (cmake --build from any shell) still links.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# The header-only packages, and nothing else of /usr/include: a folder of links of our own.
set(HOLDLINE_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${HOLDLINE_WEB_INCLUDE})
foreach(package glm nlohmann stb)
  if(EXISTS /usr/include/${package} AND NOT EXISTS ${HOLDLINE_WEB_INCLUDE}/${package})
    file(CREATE_LINK /usr/include/${package} ${HOLDLINE_WEB_INCLUDE}/${package} SYMBOLIC)
  endif()
endforeach()
include_directories(SYSTEM ${HOLDLINE_WEB_INCLUDE})

# Its libc++ has coroutines only as <experimental/coroutine>, which clang 14 flags as deprecated
# at every co_await; engine/core/coro_compat.hpp is the one place that knows.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# What its libc++ 13 lacks of C++20 and the sources use (std::bit_cast, std::to_chars of floats).
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/web/compat/libcxx_gaps.hpp")
# Hooks and routines that throw are logged and the frame goes on, and JSON parsing reports damage
# by throwing: exceptions must be caught, not abort. WebAssembly's own exception handling (Chrome
# 95, Firefox 100, Safari 15.2 and later) costs nothing until something throws; Emscripten's
# JS-based kind sends every call that may throw through a JS trampoline (web/README.md, "Flags").
set(HOLDLINE_WEB_EXCEPTIONS wasm CACHE STRING "Exception handling of the web build: wasm or js")
set_property(CACHE HOLDLINE_WEB_EXCEPTIONS PROPERTY STRINGS wasm js)
if(HOLDLINE_WEB_EXCEPTIONS STREQUAL "wasm")
  add_compile_options(-fwasm-exceptions)
  add_link_options(-fwasm-exceptions)
elseif(HOLDLINE_WEB_EXCEPTIONS STREQUAL "js")
  add_compile_options(-fexceptions)
  add_link_options(-fexceptions)
else()
  message(FATAL_ERROR "HOLDLINE_WEB_EXCEPTIONS is '${HOLDLINE_WEB_EXCEPTIONS}': wasm or js")
endif()

# Each library is optimised for what it does (web/README.md, "Flags"): everything a frame runs
# for speed, with link-time optimisation; what builds scenes and levels, keeps the store, runs the
# services and starts the program for size. HOLDLINE_WEB_HOT_OPT is every other target's flags,
# HOLDLINE_WEB_COLD_OPT replaces them for the targets in HOLDLINE_WEB_COLD_LIBS, and
# HOLDLINE_WEB_LINK_OPT drives the link (link-time optimisation, wasm-opt).
set(HOLDLINE_WEB_HOT_OPT "-O2 -flto" CACHE STRING "Optimisation flags of the release web build's libraries but the cold ones")
set(HOLDLINE_WEB_COLD_OPT "-Oz" CACHE STRING "Optimisation flags of the cold libraries (empty: HOLDLINE_WEB_HOT_OPT)")
set(HOLDLINE_WEB_COLD_LIBS "content;holdline_session;engine_services;engine_prefs;engine_gl;engine_openal;engine_platform_web;holdline_page;holdline_web_frame_timing"
    CACHE STRING "The targets built with HOLDLINE_WEB_COLD_OPT (a list)")
set(HOLDLINE_WEB_HOT_SOURCES "content/look/vehicle_look.cpp;content/look/figure.cpp"
    CACHE STRING "Files of the cold libraries that a frame runs, kept on HOLDLINE_WEB_HOT_OPT (a list, from the source root)")
set(HOLDLINE_WEB_LINK_OPT "" CACHE STRING "Optimisation flags of the release web build's link (empty: HOLDLINE_WEB_HOT_OPT)")
set(CMAKE_CXX_FLAGS_RELEASE "${HOLDLINE_WEB_HOT_OPT} -DNDEBUG" CACHE STRING "Flags of the release web build" FORCE)
set(holdline_web_link_opt "${HOLDLINE_WEB_LINK_OPT}")
if(holdline_web_link_opt STREQUAL "")
  set(holdline_web_link_opt "${HOLDLINE_WEB_HOT_OPT}")
endif()
separate_arguments(holdline_web_link_opt_list UNIX_COMMAND "${holdline_web_link_opt}")
foreach(flag ${holdline_web_link_opt_list})
  add_link_options($<$<CONFIG:Release>:${flag}>)
endforeach()
# The cold flags go on each file of the cold libraries but the hot ones, after the release flags
# on its command line, so they win. (On the target, a hot file's own -O2 would follow a -Oz that
# emcc still reads as a size setting.) Make does not rebuild a file whose own options changed, so
# each file also depends on a stamp written only when the lists or flags change.
function(holdline_web_apply_cold_opt)
  if(HOLDLINE_WEB_COLD_OPT STREQUAL "")
    return()
  endif()
  separate_arguments(cold_opt UNIX_COMMAND "${HOLDLINE_WEB_COLD_OPT}")
  set(cold_flags)
  foreach(flag ${cold_opt})
    list(APPEND cold_flags "$<$<CONFIG:Release>:${flag}>")
  endforeach()
  set(hot)
  foreach(source ${HOLDLINE_WEB_HOT_SOURCES})
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${source})
      message(FATAL_ERROR "HOLDLINE_WEB_HOT_SOURCES names '${source}', which is no file of the source tree")
    endif()
    list(APPEND hot ${CMAKE_SOURCE_DIR}/${source})
  endforeach()
  set(stamp ${CMAKE_BINARY_DIR}/web-opt-stamp.txt)
  file(CONFIGURE OUTPUT ${stamp}
       CONTENT "${HOLDLINE_WEB_COLD_OPT}|${HOLDLINE_WEB_COLD_LIBS}|${HOLDLINE_WEB_HOT_SOURCES}|${HOLDLINE_WEB_HOT_OPT}\n")
  foreach(lib ${HOLDLINE_WEB_COLD_LIBS})
    if(NOT TARGET ${lib})
      message(FATAL_ERROR "HOLDLINE_WEB_COLD_LIBS names '${lib}', which is no target of this build")
    endif()
    get_target_property(sources ${lib} SOURCES)
    get_target_property(dir ${lib} SOURCE_DIR)
    foreach(source ${sources})
      if(NOT source MATCHES "\\.(c|cc|cpp)$")
        continue()
      endif()
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${dir})
      set_property(SOURCE ${path} TARGET_DIRECTORY ${lib} APPEND PROPERTY OBJECT_DEPENDS ${stamp})
      if(NOT path IN_LIST hot)
        set_property(SOURCE ${path} TARGET_DIRECTORY ${lib} APPEND PROPERTY COMPILE_OPTIONS ${cold_flags})
      endif()
    endforeach()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL holdline_web_apply_cold_opt)
# Under -Os clang keeps glm's one-line operators (dot, +, *, the constructors) as calls: a quarter
# of a frame went to them. Inlined they cost 5 KB gzipped (web/README.md, "Flags").
add_compile_definitions(GLM_FORCE_INLINE)

# The UI font is most of the download: the page carries only the glyphs the renderer bakes
# (Latin-1, punctuation, currency, arrows and a few symbols), about 16 KB instead of 350 KB
# gzipped. Made when configuring, with fontTools' pyftsubset (Debian: fonttools).
set(holdline_full_font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(holdline_web_font ${CMAKE_BINARY_DIR}/web-font/ui-font.ttf)
find_program(HOLDLINE_PYFTSUBSET pyftsubset)
if(HOLDLINE_PYFTSUBSET AND EXISTS ${holdline_full_font})
  if(NOT EXISTS ${holdline_web_font} OR ${holdline_full_font} IS_NEWER_THAN ${holdline_web_font})
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/web-font)
    execute_process(
      COMMAND ${HOLDLINE_PYFTSUBSET} ${holdline_full_font}
              --unicodes=U+0020-007E,U+00A0-00FF,U+2000-206F,U+20A0-20CF,U+2190-2199,U+2605-2606,U+2713-2714,U+2764
              --no-hinting --layout-features= --drop-tables+=FFTM --output-file=${holdline_web_font}
      RESULT_VARIABLE holdline_subset_result OUTPUT_QUIET ERROR_QUIET)
    if(NOT holdline_subset_result EQUAL 0)
      file(REMOVE ${holdline_web_font})
    endif()
  endif()
endif()
if(EXISTS ${holdline_web_font})
  set(HOLDLINE_UI_FONT ${holdline_web_font} CACHE FILEPATH "The UI font of the web build (a subset)" FORCE)
else()
  message(WARNING "pyftsubset is missing or failed (scripts/setup-deps --web): the page carries the whole UI font")
endif()

enable_testing()
# The web targets. They name the engine and game libraries, which are added after this file;
# CMake resolves such names when it generates.
add_subdirectory(${CMAKE_SOURCE_DIR}/web ${CMAKE_BINARY_DIR}/web)
