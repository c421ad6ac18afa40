# The GL shaders are compiled in: cmake/EmbedShaders.cmake turns platform/backend/gl/shaders/*.glsl
# into a source file under ${CMAKE_BINARY_DIR}/generated (put that folder on the include path).
# Sets `out` to the generated source, for the desktop's GL library and the browser program alike.
function(varnik_gl_shaders out)
  file(GLOB shaders CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/backend/gl/shaders/*.glsl)
  set(generated ${CMAKE_BINARY_DIR}/generated/platform/backend/gl)
  string(REPLACE ";" "|" list "${shaders}")
  add_custom_command(OUTPUT ${generated}/Shaders.h ${generated}/Shaders.cpp
                     COMMAND ${CMAKE_COMMAND} -DOUT_DIR=${generated} -DSOURCES=${list}
                             -P ${CMAKE_SOURCE_DIR}/cmake/EmbedShaders.cmake
                     DEPENDS ${shaders} ${CMAKE_SOURCE_DIR}/cmake/EmbedShaders.cmake
                     COMMENT "Embedding the GL shaders" VERBATIM)
  set(${out} ${generated}/Shaders.cpp PARENT_SCOPE)
endfunction()
