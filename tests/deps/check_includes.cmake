# Fails, naming each file and include, where a folder includes a folder it must not depend on.
# Run with -DROOT=<source tree>.
#
# Arrows point down only: app -> engine -> platform interfaces -> core, app -> gif. Only the two
# composition roots (app/desktop, app/sim) reach the concrete services; tests and benchmarks keep
# their files apart.

set(problems "")

# check(<folder glob> <allowed include prefixes...>): every #include "..." of a file under the
# folder must start with one of the prefixes. "platform/" alone means the service interfaces
# (platform/*.hpp), not the folders under platform/.
function(check folder)
  file(GLOB_RECURSE files ${ROOT}/${folder}/*.hpp ${ROOT}/${folder}/*.cpp)
  check_files("${files}" ${ARGN})
  set(problems "${problems}" PARENT_SCOPE)
endfunction()

# The files right in the folder, not its sub-folders.
function(check_top folder)
  file(GLOB files ${ROOT}/${folder}/*.hpp ${ROOT}/${folder}/*.cpp)
  check_files("${files}" ${ARGN})
  set(problems "${problems}" PARENT_SCOPE)
endfunction()

function(check_files files)
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" inc "${line}")
      set(ok FALSE)
      foreach(prefix ${ARGN})
        if(prefix STREQUAL "platform/")
          if(inc MATCHES "^platform/[^/]+$")
            set(ok TRUE)
          endif()
        elseif(prefix STREQUAL "local")
          if(NOT inc MATCHES "/")
            set(ok TRUE)
          endif()
        else()
          string(FIND "${inc}" "${prefix}" at)
          if(at EQUAL 0)
            set(ok TRUE)
          endif()
        endif()
      endforeach()
      if(NOT ok)
        file(RELATIVE_PATH rel ${ROOT} ${file})
        list(APPEND problems "${rel}: includes \"${inc}\"")
      endif()
    endforeach()
  endforeach()
  set(problems "${problems}" PARENT_SCOPE)
endfunction()

check(core core/)
check(gif gif/)
# The service interfaces sit at platform/ itself and see only core and each other.
check_top(platform core/ platform/)
check(engine core/ platform/ engine/)
check(platform/common core/ platform/ platform/common/)
check(platform/headless core/ platform/ engine/ platform/common/ platform/headless/)
# The rasterizers see the engine's draw list and nothing of the desktop.
check(platform/sdl_render core/ platform/ engine/ platform/sdl_render/)
check(platform/null_render core/ platform/ engine/)
check(platform/desktop core/ platform/ engine/ platform/common/ platform/sdl_render/
      platform/desktop/)
# The browser's services.
check(platform/web core/ platform/ engine/ platform/common/ platform/web/)
foreach(folder daily_log session photos history reminders intro_ads gif_sample texts)
  check(app/${folder} core/ gif/ platform/ engine/ app/)
endforeach()
check_top(app core/ gif/ platform/ engine/ app/)
# Tests and benchmarks do not borrow each other's files.
set(everything core/ gif/ platform/ engine/ platform/common/ platform/headless/
    platform/sdl_render/ platform/desktop/ platform/web/ app/)
check(tests ${everything} tests/ local)
check(bench ${everything} bench/ local)

# The engine paints through its draw list and font metrics only: it names no graphics library.
file(GLOB_RECURSE engine_files ${ROOT}/engine/*)
foreach(file ${engine_files})
  file(STRINGS ${file} hits REGEX "SDL")
  if(hits)
    file(RELATIVE_PATH rel ${ROOT} ${file})
    list(APPEND problems "${rel}: names SDL")
  endif()
endforeach()

if(problems)
  list(LENGTH problems n)
  string(REPLACE ";" "\n  " text "${problems}")
  message(FATAL_ERROR "${n} include(s) against the layers:\n  ${text}")
endif()
message(STATUS "includes follow the layers")
