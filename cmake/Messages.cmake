# Each table resources/messages/AREA.def gives a header "messages/AREA.h" that names its numbers in zeph::msg.
# "messages/all.def" joins the tables for the resource library.

set(ZEPH_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)

file(GLOB tables CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/messages/*.def)
set(all "")
foreach(table IN LISTS tables)
  cmake_path(GET table STEM area)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/messages.h.in ${ZEPH_GENERATED_DIR}/messages/${area}.h @ONLY)
  string(APPEND all "#include \"messages/${area}.def\"\n")
endforeach()
file(CONFIGURE OUTPUT ${ZEPH_GENERATED_DIR}/messages/all.def CONTENT "${all}")
