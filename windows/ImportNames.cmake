# The module-definition file for the host's import library: the exported
# names of RZ_EXPORT_DLL.def without the GCC functions they point at.
file(STRINGS ${INPUT} lines)
set(out "LIBRARY RZ_EXPORT_DLL.dll\nEXPORTS\n")
set(inExports FALSE)
foreach(line ${lines})
  string(STRIP "${line}" line)
  if(line STREQUAL "EXPORTS")
    set(inExports TRUE)
  elseif(inExports AND line MATCHES "^([^ ;=]+)[ ]*=[ ]*[^ ]+( DATA)?$")
    string(APPEND out "  ${CMAKE_MATCH_1}${CMAKE_MATCH_2}\n")
  endif()
endforeach()
file(WRITE ${OUTPUT} "${out}")
