# The GL back end (OpenGL ES 3.0 / WebGL 2): its sources, the UI font compiled in and the GL library.
holdline_library(engine_gl engine/gl DEPS engine_core engine_render engine_ui engine_physics engine_fx engine_services)

set(HOLDLINE_UI_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
    CACHE FILEPATH "The TTF compiled into the renderer as the UI's default font (Debian: fonts-dejavu-core)")
set(holdline_font_source ${CMAKE_CURRENT_BINARY_DIR}/gl/default_font.cpp)
add_custom_command(
  OUTPUT ${holdline_font_source}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${HOLDLINE_UI_FONT} -DOUTPUT=${holdline_font_source} -DSYMBOL=DefaultFontData
          -P ${CMAKE_SOURCE_DIR}/engine/gl/embed_file.cmake
  DEPENDS ${HOLDLINE_UI_FONT} ${CMAKE_SOURCE_DIR}/engine/gl/embed_file.cmake
  COMMENT "Embedding the UI font"
  VERBATIM)
target_sources(engine_gl PRIVATE ${holdline_font_source})

if(EMSCRIPTEN)
  target_link_options(engine_gl PUBLIC -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
else()
  find_library(HOLDLINE_GLES_LIBRARY GLESv2 REQUIRED)
  target_link_libraries(engine_gl PUBLIC ${HOLDLINE_GLES_LIBRARY})
endif()
