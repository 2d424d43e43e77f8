# kestrava_library(NAME [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# One static library per folder, made of the folder's own .cpp and .h files (not its
# subfolders); headers are included as "folder/File.h" relative to Morvane/.
function(kestrava_library name)
  cmake_parse_arguments(ARG "" "" "PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/Morvane")
  target_link_libraries(${name} PUBLIC kestrava_flags ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# kestrava_add_folders(NAME ...): adds each named subfolder of the current source folder
# that has a CMakeLists.txt; a folder that gains one later makes the next build reconfigure.
function(kestrava_add_folders)
  file(GLOB present CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
  foreach(folder IN LISTS ARGN)
    if("${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt" IN_LIST present)
      add_subdirectory(${folder})
    endif()
  endforeach()
endfunction()
