# Cuts the game's fonts from their Debian packages down to the characters the game can show
# (tools/fonts/subset.py, the same cut as the web build's) into the build's fonts folder, where the
# hosts and tests find them (ZORBLENT_FONT_DIR). scripts/install-deps.sh installs the packages.
# The cut is made again whenever a text the game may show changes; a character it loses fails the
# build, and the glyph checks of the language files and the text-ink tour read these cut files.
set(ZORBLENT_FONT_DIR "${CMAKE_BINARY_DIR}/fonts")
set(_zorblent_fonts
  "/usr/share/fonts/truetype/manrope/Manrope-SemiBold.ttf|fonts-manrope"
  "/usr/share/fonts/truetype/manrope/Manrope-ExtraBold.ttf|fonts-manrope"
  "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf|fonts-dejavu-core"
  # The four faces the game reads (Japanese, Korean, Simplified and Traditional Chinese shapes).
  "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc:4|fonts-noto-cjk"
  "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf|fonts-font-awesome"
)
set(_font_args)
set(_font_sources)
foreach(entry ${_zorblent_fonts})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 arg)
  list(GET parts 1 package)
  string(REGEX REPLACE ":[0-9]+$" "" source "${arg}")
  if(EXISTS "${source}")
    list(APPEND _font_args "${arg}")
    list(APPEND _font_sources "${source}")
  else()
    message(WARNING "Font ${source} is missing: install the Debian package ${package} (make deps)")
  endif()
endforeach()
file(GLOB_RECURSE _font_texts CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/assets/*.json ${CMAKE_SOURCE_DIR}/assets/*.po ${CMAKE_SOURCE_DIR}/assets/*.txt
  ${CMAKE_SOURCE_DIR}/game/*.cpp ${CMAKE_SOURCE_DIR}/game/*.h
  ${CMAKE_SOURCE_DIR}/engine/*.cpp ${CMAKE_SOURCE_DIR}/engine/*.h
  ${CMAKE_SOURCE_DIR}/watching/*.cpp ${CMAKE_SOURCE_DIR}/watching/*.h
  ${CMAKE_SOURCE_DIR}/platform/*.cpp ${CMAKE_SOURCE_DIR}/platform/*.h)
set(_font_stamp "${CMAKE_BINARY_DIR}/fonts.stamp")
add_custom_command(OUTPUT "${_font_stamp}"
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/fonts/subset.py ${CMAKE_SOURCE_DIR} ${ZORBLENT_FONT_DIR}
    ${CMAKE_BINARY_DIR}/font-chars.txt ${_font_args}
  COMMAND ${CMAKE_COMMAND} -E touch "${_font_stamp}"
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/fonts/subset.py ${_font_sources} ${_font_texts}
  COMMENT "Cutting the fonts to the game's characters"
  VERBATIM)
add_custom_target(zorblent_fonts ALL DEPENDS "${_font_stamp}")
target_compile_definitions(zorblent_options INTERFACE ZORBLENT_FONT_DIR="${ZORBLENT_FONT_DIR}")
