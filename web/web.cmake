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
# by throwing: exceptions must be caught, not abort. (This Emscripten ships JS-based exception
# support only, which costs some size and speed on every call that may throw.)
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Size matters more than the last few percent of speed on a phone's connection: -Os with
# link-time optimisation is about a tenth smaller than -Os alone and a sixth smaller than -O3.
set(HOLDLINE_WEB_OPT "-Os -flto" CACHE STRING "Optimisation flags of the release web build (e.g. \"-O3\", \"-Os -flto\")")
set(CMAKE_CXX_FLAGS_RELEASE "${HOLDLINE_WEB_OPT} -DNDEBUG" CACHE STRING "Flags of the release web build" FORCE)
separate_arguments(holdline_web_opt_list UNIX_COMMAND "${HOLDLINE_WEB_OPT}")
foreach(flag ${holdline_web_opt_list})
  add_link_options($<$<CONFIG:Release>:${flag}>)
endforeach()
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
