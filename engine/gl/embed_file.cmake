# Writes a C++ source that holds a file's bytes: cmake -DINPUT=file -DOUTPUT=out.cpp -DSYMBOL=name -P embed_file.cmake
# The source defines `std::span<const unsigned char> engine::gl::SYMBOL()`.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR byte_count "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT} at build time; do not edit.\n"
  "#include <span>\n\n"
  "namespace engine::gl {\n"
  "namespace {\n"
  "const unsigned char kBytes[${byte_count}] = {${bytes}};\n"
  "}  // namespace\n"
  "std::span<const unsigned char> ${SYMBOL}() { return kBytes; }\n"
  "}  // namespace engine::gl\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
