# The desktop front end (GLFW window, EGL context). Kept out of the `engine` target so headless
# programs never link a window system.
holdline_library(engine_window engine/window DEPS engine_core engine_gl engine_platform glfw)
