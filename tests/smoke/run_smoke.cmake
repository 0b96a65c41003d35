# Runs pressmark headless with a fresh data folder for some frames, then checks its screenshot.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${PRESSMARK} --data-root ${WORK}/data --scene ${SCENE} --culture en-US --frames 30
          --screenshot ${WORK}/screen.png
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 90)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pressmark exited with ${rc}\n${out}\n${err}")
endif()
if(NOT EXISTS ${WORK}/data/pressmark.log)
  message(FATAL_ERROR "pressmark did not open its log in the data folder")
endif()
execute_process(COMMAND ${PNG_CHECK} ${WORK}/screen.png 720 1280 RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "bad screenshot: ${out}${err}")
endif()
