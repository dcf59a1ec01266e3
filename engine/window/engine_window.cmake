# The desktop front end (GLFW window, EGL context). Kept out of the `engine` target so headless
# programs never link a window system.
holdline_library(engine_window engine/window DEPS engine_core engine_gl glfw)

# The render benchmark needs a GL context, and the benchmark folder links only `engine` and `game`.
function(holdline_link_render_bench)
  if(TARGET bench_render_frame)
    target_link_libraries(bench_render_frame PRIVATE engine_gl engine_window)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL holdline_link_render_bench)
