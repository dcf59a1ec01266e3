# Writes a C++ source holding level files as text:
#   cmake -DINPUTS="a.json|b.json" -DOUTPUT=out.cpp -P embed_levels.cmake
# The source defines content::EmbeddedLevels() (embedded_levels.hpp). Bytes are written as hex so
# no file content can end a string literal early.
string(REPLACE "|" ";" inputs "${INPUTS}")
set(arrays "")
set(entries "")
set(index 0)
foreach(input IN LISTS inputs)
  if(input STREQUAL "")
    continue()
  endif()
  get_filename_component(name "${input}" NAME)
  file(READ "${input}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(LENGTH "${hex}" hex_length)
  math(EXPR byte_count "${hex_length} / 2")
  string(APPEND arrays "const char kFile${index}[] = {${bytes}0x00};\n")
  string(APPEND entries "    {\"${name}\", std::string_view(kFile${index}, ${byte_count})},\n")
  math(EXPR index "${index} + 1")
endforeach()
if(index EQUAL 0)
  set(body "}  // namespace\n\nstd::span<const EmbeddedFile> EmbeddedLevels() { return {}; }\n")
else()
  string(CONCAT body "const EmbeddedFile kFiles[] = {\n${entries}};\n}  // namespace\n\n"
         "std::span<const EmbeddedFile> EmbeddedLevels() { return kFiles; }\n")
endif()
file(WRITE "${OUTPUT}.tmp"
  "// Generated from content/levels/*.json at build time; do not edit.\n"
  "#include \"content/embedded_levels.hpp\"\n\n"
  "namespace content {\n"
  "namespace {\n"
  "${arrays}"
  "${body}"
  "}  // namespace content\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
