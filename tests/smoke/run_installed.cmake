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
foreach(file share/pressmark/scene.json share/applications/org.pressmark.Pressmark.desktop
             share/icons/hicolor/48x48/apps/org.pressmark.Pressmark.png
             share/icons/hicolor/scalable/apps/org.pressmark.Pressmark.svg
             share/metainfo/org.pressmark.Pressmark.metainfo.xml share/man/man1/pressmark.1.gz
             share/doc/pressmark/copyright)
  if(NOT EXISTS ${WORK}/root/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

execute_process(COMMAND ${program} --version RESULT_VARIABLE rc OUTPUT_VARIABLE out)
# The first line is what scripts read; the release's notes come from the one file of notes.
if(NOT rc EQUAL 0 OR NOT out MATCHES "^pressmark ${VERSION}\n.*MIT licence.*\nNew in ${VERSION} \\([0-9-]+\\):\n- ")
  message(FATAL_ERROR "--version: exit ${rc}, \"${out}\", not \"pressmark ${VERSION}\" with its notes")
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
