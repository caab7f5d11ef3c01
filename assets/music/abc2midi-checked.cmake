# Runs abc2midi on one tune and fails the build if it complains.
#
#   cmake -DABC2MIDI=/usr/bin/abc2midi -DABC_FILE=village.abc -DMIDI_FILE=village.mid -P abc2midi-checked.cmake
#
# abc2midi exits 0 even after warnings (a bar one beat short, a voice that
# runs longer than the others), and a piece with such a slip still plays, just
# wrongly. So every word it prints beyond its banner and "writing MIDI file"
# is treated as an error here, and the half-made file is thrown away.

foreach(var ABC2MIDI ABC_FILE MIDI_FILE)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "abc2midi-checked.cmake: ${var} is not set")
    endif()
endforeach()

file(REMOVE "${MIDI_FILE}")
execute_process(
    COMMAND "${ABC2MIDI}" "${ABC_FILE}" -o "${MIDI_FILE}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE out
    ERROR_VARIABLE out)

# Keep only the lines that are not abc2midi's usual chatter.
string(REPLACE "\n" ";" lines "${out}")
set(complaints "")
foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*$"
       OR line MATCHES "^[0-9.]+ .* abc2midi$"
       OR line MATCHES "^writing MIDI file ")
        continue()
    endif()
    string(APPEND complaints "  ${line}\n")
endforeach()

if(NOT result EQUAL 0 OR NOT complaints STREQUAL "" OR NOT EXISTS "${MIDI_FILE}")
    file(REMOVE "${MIDI_FILE}")
    message(FATAL_ERROR "abc2midi did not take ${ABC_FILE} cleanly (exit ${result}):\n${complaints}")
endif()
