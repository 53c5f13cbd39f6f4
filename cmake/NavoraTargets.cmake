# One static library per area. An area's logic is every .cpp below its folder
# except its ui/ folder; the Qt dialogs and views of the area (its ui/ folder)
# form a second library, navora_<area>_ui, built only with the GUI.
#
# navora_area(NAME DEPENDS area...) declares the areas an area may use. The
# declared graph is also written to area_deps.cmake in the build folder, where
# the include check of the test suite reads which area may include which.

set_property(GLOBAL PROPERTY NAVORA_AREAS "")

function(navora_area name)
  cmake_parse_arguments(A "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${name}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/ui/")
  list(FILTER sources EXCLUDE REGEX "/platform/qt/")
  if(sources)
    add_library(navora_${name} STATIC ${sources})
  else()
    add_library(navora_${name} INTERFACE)
  endif()
  set(scope PUBLIC)
  if(NOT sources)
    set(scope INTERFACE)
  endif()
  target_include_directories(navora_${name} ${scope} ${CMAKE_SOURCE_DIR})
  foreach(dep IN LISTS A_DEPENDS)
    target_link_libraries(navora_${name} ${scope} navora_${dep})
  endforeach()
  if(sources)
    target_compile_options(navora_${name} PRIVATE ${NAVORA_WARNINGS})
  endif()

  # Every area below this one, directly or through another.
  set(closure)
  foreach(dep IN LISTS A_DEPENDS)
    get_property(dep_closure GLOBAL PROPERTY NAVORA_DEPS_${dep})
    list(APPEND closure ${dep} ${dep_closure})
  endforeach()
  list(REMOVE_DUPLICATES closure)
  set_property(GLOBAL PROPERTY NAVORA_DEPS_${name} "${closure}")
  set_property(GLOBAL APPEND PROPERTY NAVORA_AREAS ${name})
endfunction()

# The Qt library of an area: its ui/ folder (platform/qt for the platform),
# on top of the area's logic and the Qt libraries of the areas below it.
function(navora_area_ui name)
  if(name STREQUAL "platform")
    set(dir platform/qt)
  else()
    set(dir ${name}/ui)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(NOT sources)
    return()
  endif()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  add_library(navora_${name}_ui STATIC ${sources} ${headers})
  set_target_properties(navora_${name}_ui PROPERTIES AUTOMOC ON)
  target_link_libraries(navora_${name}_ui PUBLIC navora_${name} Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport)
  get_property(closure GLOBAL PROPERTY NAVORA_DEPS_${name})
  foreach(dep IN LISTS closure)
    if(TARGET navora_${dep}_ui)
      target_link_libraries(navora_${name}_ui PUBLIC navora_${dep}_ui)
    endif()
  endforeach()
  target_compile_options(navora_${name}_ui PRIVATE ${NAVORA_WARNINGS})
endfunction()

# Writes the declared graph for the include check.
function(navora_write_area_deps file)
  get_property(areas GLOBAL PROPERTY NAVORA_AREAS)
  set(text "set(NAVORA_AREAS \"${areas}\")\n")
  foreach(area IN LISTS areas)
    get_property(closure GLOBAL PROPERTY NAVORA_DEPS_${area})
    string(APPEND text "set(NAVORA_DEPS_${area} \"${closure}\")\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()
