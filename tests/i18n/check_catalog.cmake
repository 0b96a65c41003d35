# Fails on a text of the template that po/${LANG}.po leaves untranslated or marks fuzzy.
set(po ${ROOT}/po/${LANG}.po)
execute_process(COMMAND ${MSGCMP} ${po} ${ROOT}/po/pressmark.pot RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "po/${LANG}.po is not complete. Every text a user reads is translated: run "
                      "po/update_pot.sh (it brings new texts into po/*.po), then write each new "
                      "msgstr in po/${LANG}.po, keeping its {placeholders} and line breaks:\n${err}")
endif()
execute_process(COMMAND ${MSGATTRIB} --only-fuzzy --no-obsolete ${po} OUTPUT_VARIABLE fuzzy
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT fuzzy STREQUAL "")
  message(FATAL_ERROR "po/${LANG}.po has fuzzy texts (an English text changed): check each "
                      "translation, then remove its '#, fuzzy' line:\n${fuzzy}")
endif()
message(STATUS "po/${LANG}.po is complete")
