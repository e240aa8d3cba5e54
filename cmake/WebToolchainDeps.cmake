# What the native build finds through Debian's package configuration, for the emscripten toolchain,
# which looks only inside its own system root: the header-only JSON and stb libraries through a
# folder of links to Debian's headers (linking the whole of /usr/include would bring in glibc's),
# and threads as emscripten's pthreads.
set(_web_headers "${CMAKE_BINARY_DIR}/debian-headers")
file(MAKE_DIRECTORY "${_web_headers}")
foreach(lib nlohmann stb)
  if(NOT EXISTS "/usr/include/${lib}")
    message(FATAL_ERROR "/usr/include/${lib} is missing: install the Debian packages (make deps)")
  endif()
  file(CREATE_LINK "/usr/include/${lib}" "${_web_headers}/${lib}" SYMBOLIC)
endforeach()

add_library(zorblent_web_json INTERFACE)
target_include_directories(zorblent_web_json SYSTEM INTERFACE "${_web_headers}")
add_library(nlohmann_json::nlohmann_json ALIAS zorblent_web_json)

add_library(zorblent_web_stb INTERFACE)
target_include_directories(zorblent_web_stb SYSTEM INTERFACE "${_web_headers}" "${_web_headers}/stb")
add_library(PkgConfig::STB ALIAS zorblent_web_stb)
# Debian links stb's code from its shared library; here it is compiled in from the headers.
file(WRITE "${CMAKE_BINARY_DIR}/stb_implementation.c"
  "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb/stb_truetype.h>\n"
  "#define STB_IMAGE_IMPLEMENTATION\n#include <stb/stb_image.h>\n"
  "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb/stb_image_write.h>\n")
add_library(zorblent_web_stb_code STATIC "${CMAKE_BINARY_DIR}/stb_implementation.c")
target_include_directories(zorblent_web_stb_code SYSTEM PRIVATE "${_web_headers}")
target_compile_options(zorblent_web_stb_code PRIVATE -pthread)
target_link_libraries(zorblent_web_stb INTERFACE zorblent_web_stb_code)

# zlib's CRC-32, the engine's only use of it (web-zlib/zlib.h says why it is not zlib itself).
add_library(zorblent_web_zlib STATIC "${CMAKE_CURRENT_LIST_DIR}/web-zlib/crc32.cpp")
target_include_directories(zorblent_web_zlib PUBLIC "${CMAKE_CURRENT_LIST_DIR}/web-zlib")
target_compile_options(zorblent_web_zlib PRIVATE -pthread)
add_library(ZLIB::ZLIB ALIAS zorblent_web_zlib)
set(ZLIB_FOUND TRUE)

# Every object shares one memory between threads, so every one is compiled for it; exceptions are
# caught where the code catches them (a damaged scene, a thread that cannot start), with
# WebAssembly's own exception handling: emscripten's JavaScript way routes every call that may
# unwind through a JavaScript trampoline, which made the start-up's C++ (the scene reader, the
# fonts) several times slower, and the module a fifth larger. Browsers have it since 2021-2022; one
# without it is told the game needs an up-to-date browser (shell/app.js).
target_compile_options(zorblent_options INTERFACE -pthread -fwasm-exceptions)
target_link_options(zorblent_options INTERFACE -pthread -fwasm-exceptions)
set(ZORBLENT_TESTS OFF CACHE BOOL "" FORCE)
set(ZORBLENT_BENCH OFF CACHE BOOL "" FORCE)
