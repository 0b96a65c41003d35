# Fails when po/pressmark.pot is not what po/update_pot.sh makes from today's sources: a text
# added in the code or a scene file, or one removed, that the template does not know yet.
set(fresh ${BUILD}/tests/i18n/fresh.pot)
execute_process(COMMAND ${CMAKE_COMMAND} -E env POT_OUT=${fresh} ${ROOT}/po/update_pot.sh ${BUILD}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "po/update_pot.sh failed: ${err}")
endif()
foreach(pair "${ROOT}/po/pressmark.pot;${fresh};missing from po/pressmark.pot"
             "${fresh};${ROOT}/po/pressmark.pot;in po/pressmark.pot but no longer in the sources")
  list(GET pair 0 def)
  list(GET pair 1 ref)
  list(GET pair 2 what)
  execute_process(COMMAND ${MSGCMP} --use-untranslated ${def} ${ref}
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "texts ${what} (run po/update_pot.sh):\n${err}")
  endif()
endforeach()
message(STATUS "po/pressmark.pot follows the sources")
