# Copies the game's fonts from their Debian packages into the build's fonts folder, where the hosts
# and tests find them (ZORBLENT_FONT_DIR). scripts/install-deps.sh installs the packages.
set(ZORBLENT_FONT_DIR "${CMAKE_BINARY_DIR}/fonts")
set(_zorblent_fonts
  "/usr/share/fonts/truetype/manrope/Manrope-SemiBold.ttf|fonts-manrope"
  "/usr/share/fonts/truetype/manrope/Manrope-ExtraBold.ttf|fonts-manrope"
  "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf|fonts-dejavu-core"
  "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc|fonts-noto-cjk"
  "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf|fonts-font-awesome"
)
foreach(entry ${_zorblent_fonts})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 source)
  list(GET parts 1 package)
  if(EXISTS "${source}")
    get_filename_component(file "${source}" NAME)
    configure_file("${source}" "${ZORBLENT_FONT_DIR}/${file}" COPYONLY)
  else()
    message(WARNING "Font ${source} is missing: install the Debian package ${package} (make deps)")
  endif()
endforeach()
target_compile_definitions(zorblent_options INTERFACE ZORBLENT_FONT_DIR="${ZORBLENT_FONT_DIR}")
