# Resource scripts: compiled with the mingw resource compiler to the binary
# resource format (the bytes a Windows DLL carries as its resource section),
# then embedded as a byte array, so a module on any platform carries its
# resources inside itself.
#
#   rz_add_resources(TARGET t SCRIPT file.rc SYMBOL name [INCLUDE dir...] [DEPENDS file...])
#
# adds to t a source defining
#   extern const unsigned char name[];   (4-byte aligned)
#   extern const std::size_t name_size;
# The script's own folder is searched for what it includes and names.
find_program(RZ_WINDRES NAMES i686-w64-mingw32-windres REQUIRED)

set(RZ_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedBytes.cmake)

function(rz_add_resources)
  cmake_parse_arguments(ARG "" "TARGET;SCRIPT;SYMBOL" "INCLUDE;DEPENDS" ${ARGN})
  get_filename_component(script ${ARG_SCRIPT} ABSOLUTE)
  get_filename_component(folder ${script} DIRECTORY)
  set(res ${CMAKE_CURRENT_BINARY_DIR}/${ARG_SYMBOL}.res)
  set(cpp ${CMAKE_CURRENT_BINARY_DIR}/${ARG_SYMBOL}.cpp)
  set(includes -I ${folder})
  foreach(dir ${ARG_INCLUDE})
    list(APPEND includes -I ${dir})
  endforeach()
  add_custom_command(
    OUTPUT ${res}
    COMMAND ${RZ_WINDRES} -O res ${includes} -i ${script} -o ${res}
    WORKING_DIRECTORY ${folder}
    DEPENDS ${script} ${ARG_DEPENDS}
    COMMENT "Compiling resources ${ARG_SCRIPT}"
    VERBATIM)
  add_custom_command(
    OUTPUT ${cpp}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${res} -DOUTPUT=${cpp} -DSYMBOL=${ARG_SYMBOL} -P ${RZ_EMBED_SCRIPT}
    DEPENDS ${res} ${RZ_EMBED_SCRIPT}
    COMMENT "Embedding ${ARG_SYMBOL}.res"
    VERBATIM)
  target_sources(${ARG_TARGET} PRIVATE ${cpp})
endfunction()
