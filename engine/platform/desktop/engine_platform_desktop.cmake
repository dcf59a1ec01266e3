# The desktop front end (GLFW window, EGL context). Kept out of the `engine` target so headless
# programs never link a window system.
holdline_library(engine_platform_desktop engine/platform/desktop DEPS engine_core engine_gl engine_platform glfw)
