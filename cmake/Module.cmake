# The module: every source under the module folders, compiled once with hidden
# visibility. The shared library RZ_EXPORT_DLL exports only the boundary classes;
# the static archive of the same objects lets tests reach the internal classes.
set(RZ_MODULE_DIRS interface settings view setup language ptz resources)
set(RZ_MODULE_SOURCES "")
foreach(dir ${RZ_MODULE_DIRS})
  file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(APPEND RZ_MODULE_SOURCES ${dir_sources})
endforeach()

add_library(rz_module_objects OBJECT ${RZ_MODULE_SOURCES})
target_include_directories(rz_module_objects PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(rz_module_objects PRIVATE RZ_BUILDING_MODULE)
target_link_libraries(rz_module_objects PUBLIC platform JsonCpp::JsonCpp)
set_target_properties(rz_module_objects PROPERTIES
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

add_library(RZ_EXPORT_DLL SHARED $<TARGET_OBJECTS:rz_module_objects>)
target_link_libraries(RZ_EXPORT_DLL PUBLIC platform PRIVATE JsonCpp::JsonCpp)
target_include_directories(RZ_EXPORT_DLL PUBLIC ${CMAKE_SOURCE_DIR})
set_target_properties(RZ_EXPORT_DLL PROPERTIES PREFIX "" OUTPUT_NAME RZ_EXPORT_DLL)

add_library(rz_module_static STATIC $<TARGET_OBJECTS:rz_module_objects>)
target_link_libraries(rz_module_static PUBLIC platform JsonCpp::JsonCpp)
target_include_directories(rz_module_static PUBLIC ${CMAKE_SOURCE_DIR})
