# The engine as layers, each a static library that compiles its own folders and sees only them
# and the layers below it:
#
#   core → scheme → blocks → analysis → methods → workbench
#
# A layer's sources find their headers through an include root holding links to the folders
# it may use and no others, so an upward include does not compile; and each layer is linked
# once more, whole, into a shared library that may leave no symbol undefined, so an upward call
# does not link. The desktop (forms, platform/qt) and the front ends (app, python) sit above.

# veltan_layer(NAME FOLDERS folder... [BELOW layer])
#   FOLDERS  folders of src/ whose own .cpp files the layer compiles (platform/scripted: that
#            subfolder only; platform: the interfaces without the hosts)
#   BELOW    the layer right under it
function(veltan_layer name)
  cmake_parse_arguments(LAYER "" "BELOW" "FOLDERS" ${ARGN})
  set(sources)
  set(visible)
  foreach(folder ${LAYER_FOLDERS})
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
    list(APPEND sources ${found})
    string(REGEX REPLACE "/.*" "" top ${folder})
    list(APPEND visible ${top})
  endforeach()
  if(LAYER_BELOW)
    get_property(seen GLOBAL PROPERTY VELTAN_LAYER_FOLDERS_${LAYER_BELOW})
    list(APPEND visible ${seen})
  endif()
  list(REMOVE_DUPLICATES visible)
  set_property(GLOBAL PROPERTY VELTAN_LAYER_FOLDERS_${name} ${visible})

  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  foreach(folder ${visible})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()

  add_library(veltan_${name} STATIC ${sources})
  target_include_directories(veltan_${name} PRIVATE ${root})
  # Position-independent, so the Python extension can link the engine; calls inside the engine
  # stay direct.
  set_target_properties(veltan_${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_compile_options(veltan_${name} PRIVATE -fno-semantic-interposition)
  if(LAYER_BELOW)
    target_link_libraries(veltan_${name} PUBLIC veltan_${LAYER_BELOW})
  endif()

  # (Not in a sanitizer build, whose runtime a shared library leaves to the program.)
  if(VELTAN_FUZZ)
    set_property(GLOBAL APPEND PROPERTY VELTAN_LAYERS veltan_${name})
    return()
  endif()
  add_library(veltan_${name}_link_check SHARED ${PROJECT_SOURCE_DIR}/cmake/LinkCheck.cpp)
  target_link_libraries(veltan_${name}_link_check PRIVATE
    "$<LINK_LIBRARY:WHOLE_ARCHIVE,veltan_${name}>")
  target_link_options(veltan_${name}_link_check PRIVATE -Wl,--no-undefined)

  set_property(GLOBAL APPEND PROPERTY VELTAN_LAYERS veltan_${name})
endfunction()
