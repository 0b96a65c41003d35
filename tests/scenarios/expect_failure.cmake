# Runs a scenario that must fail, and checks that the runner names its file and line and, when the
# scenario's first comment gives one after the line ("# fails at line 6: TEXT"), says TEXT.
execute_process(COMMAND ${SIM} ${SCENE_ARGS} ${SCENARIO} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "expected the run to fail with exit code 1, got ${rc}\n${out}\n${err}")
endif()
if(NOT err MATCHES "${SCENARIO}:${LINE}: FAILED")
  message(FATAL_ERROR "expected a failure at ${SCENARIO}:${LINE}, got:\n${err}")
endif()
if(NOT MESSAGE STREQUAL "")
  string(FIND "${err}" "${MESSAGE}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected the failure to say: ${MESSAGE}\ngot:\n${err}")
  endif()
endif()
message(STATUS "failed as expected:\n${err}")
