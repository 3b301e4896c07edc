# Runs the game under the autoplay player and checks how it ended.
#   TIDYUP   the game's executable
#   LOG      event log file to write
#   ARGS     the command line after --headless --autoplay (a ;-list)
#   EXPECT   log lines that must be there, as "category|text" regular expressions (a ;-list)
foreach(var TIDYUP LOG)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "RunAutoplay.cmake needs -D${var}=...")
    endif()
endforeach()

file(REMOVE ${LOG})
execute_process(
    COMMAND ${TIDYUP} --headless --autoplay ${ARGS} --log ${LOG}
    RESULT_VARIABLE rc
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
if(EXISTS ${LOG})
    file(STRINGS ${LOG} lines REGEX "\tautoplay\t")
else()
    set(lines "")
endif()
string(REPLACE ";" "\n" autoplay_lines "${lines}")
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "tidyup ${ARGS} exited with ${rc}\n${err}\nautoplay lines:\n${autoplay_lines}")
endif()
foreach(expected IN LISTS EXPECT)
    string(REPLACE "|" "\t" pattern "${expected}")
    set(found FALSE)
    foreach(line IN LISTS lines)
        if(line MATCHES "\t${pattern}$")
            set(found TRUE)
        endif()
    endforeach()
    if(NOT found)
        message(FATAL_ERROR "no line '${expected}' in ${LOG}; autoplay lines:\n${autoplay_lines}")
    endif()
endforeach()
message(STATUS "autoplay lines:\n${autoplay_lines}")
