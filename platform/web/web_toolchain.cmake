# What the browser build needs before the libraries: emscripten's sysroot holds no nlohmann-json
# and its libc++ no <coroutine>, so both are given here from the tree and from Debian's header-only
# package, without letting the host's /usr/include into the compile.
set(PRESSMARK_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${PRESSMARK_WEB_INCLUDE})
file(CREATE_LINK /usr/include/nlohmann ${PRESSMARK_WEB_INCLUDE}/nlohmann SYMBOLIC)
file(CREATE_LINK /usr/include/stb ${PRESSMARK_WEB_INCLUDE}/stb SYMBOLIC)
set(PRESSMARK_WEB_PACKAGES ${CMAKE_BINARY_DIR}/web-packages)
file(WRITE ${PRESSMARK_WEB_PACKAGES}/nlohmann_json-config.cmake
     "if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${PRESSMARK_WEB_INCLUDE})
endif()
")
file(WRITE ${PRESSMARK_WEB_PACKAGES}/nlohmann_json-config-version.cmake
     "set(PACKAGE_VERSION 3.11.2)\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n")
set(nlohmann_json_DIR ${PRESSMARK_WEB_PACKAGES} CACHE PATH "" FORCE)
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)
# The engine catches what a handler throws: C++ exceptions must be caught in the module too.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
