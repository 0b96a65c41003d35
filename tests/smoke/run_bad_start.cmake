# Starts that users get wrong: a culture the system does not know is refused with an example; a
# data folder that cannot be written still opens the window, which says so.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

execute_process(
  COMMAND ${PRESSMARK} --data-root ${WORK}/data --scene ${SCENE} --culture xx-YY --frames 2
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 90)
if(NOT rc EQUAL 2 OR NOT err MATCHES "\"xx-YY\" is not a culture this system knows; use a name such as de-DE")
  message(FATAL_ERROR "an unknown --culture gave ${rc}:\n${out}\n${err}")
endif()

# A file where the data folder should be: no one, root included, can create the folder.
file(WRITE ${WORK}/blocker "")
execute_process(
  COMMAND ${PRESSMARK} --data-root ${WORK}/blocker/data --scene ${SCENE} --culture en-US
          --frames 30 --screenshot ${WORK}/screen.png
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 90)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "an unwritable data folder ended the app with ${rc}:\n${out}\n${err}")
endif()
if(NOT err MATCHES "the data folder .*blocker/data cannot be written: Not a directory")
  message(FATAL_ERROR "the unwritable data folder was not said:\n${err}")
endif()
execute_process(COMMAND ${PNG_CHECK} ${WORK}/screen.png 720 1280 RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "bad screenshot: ${out}${err}")
endif()
