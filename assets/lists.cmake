# The names of the game's sound effects and pieces of music, each kept in one list
# (sound/sounds.txt, music/pieces.txt) and read here once for the whole build: assets/sound and
# assets/music make the files from them, src/sound hands them to the game's code.
#
# A list holds one entry a line, its name first; a blank line or a # comment is passed over. A
# name is small letters and digits, and stands once; anything else stops the configuration with
# the file and the line at fault.
function(dusk_read_names file var)
  file(STRINGS ${file} lines)
  set(names)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(line)
      string(REGEX MATCH "^[^ \t]+" name "${line}")
      if(NOT name MATCHES "^[a-z0-9]+$")
        message(FATAL_ERROR "${file}:${number}: '${name}' is not a name of small letters and digits")
      endif()
      if(name IN_LIST names)
        message(FATAL_ERROR "${file}:${number}: '${name}' is named twice")
      endif()
      list(APPEND names ${name})
    endif()
  endforeach()
  if(NOT names)
    message(FATAL_ERROR "${file} names nothing")
  endif()
  set(${var} ${names} PARENT_SCOPE)
  # an edited list configures the build again
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
endfunction()

dusk_read_names(${CMAKE_CURRENT_LIST_DIR}/sound/sounds.txt DUSK_SOUNDS)
dusk_read_names(${CMAKE_CURRENT_LIST_DIR}/music/pieces.txt DUSK_MUSIC)
