# Installs the build into a scratch prefix, then runs the installed program headless from
# elsewhere: it must find the installed scene (not the source tree's), say the project's version
# and write a real screenshot.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/elsewhere)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/root
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${err}")
endif()
set(program ${WORK}/root/bin/pressmark)
foreach(file share/pressmark/scene.json share/applications/pressmark.desktop
             share/icons/hicolor/48x48/apps/pressmark.png
             share/metainfo/org.pressmark.Pressmark.metainfo.xml share/man/man1/pressmark.1.gz)
  if(NOT EXISTS ${WORK}/root/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

execute_process(COMMAND ${program} --version RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "pressmark ${VERSION}\n")
  message(FATAL_ERROR "--version: exit ${rc}, \"${out}\", not \"pressmark ${VERSION}\"")
endif()

# 60 frames: a second, past the intro, so the shot shows the home view.
execute_process(COMMAND ${program} --data-root ${WORK}/data --culture en-US --frames 60
                        --screenshot ${WORK}/screen.png
                WORKING_DIRECTORY ${WORK}/elsewhere
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 90)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed pressmark exited with ${rc}\n${out}\n${err}")
endif()
string(FIND "${err}" "scene ${WORK}/root/share/pressmark/scene.json" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the installed pressmark did not load the installed scene:\n${err}")
endif()
execute_process(COMMAND ${PNG_CHECK} ${WORK}/screen.png 720 1280 RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "bad screenshot: ${out}${err}")
endif()
