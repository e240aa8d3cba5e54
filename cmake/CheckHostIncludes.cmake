# Fails when a host's source includes another host's header, or when the game, platform/, engine/,
# devtools/, replay/, watching/, session/ or the score server (server/) include a host's: hosts
# share code only through those folders, so that each host can be built, ported or dropped alone.
# Run as a script: cmake -DSOURCE_DIR=<source> [-DSTAMP=<file>] -P CheckHostIncludes.cmake
set(_include_regex "^[ \t]*#[ \t]*include[ \t]*[\"<]hosts/")
set(_problems "")

# Notes every include of hosts/<name>/ in `dir` whose host is not `own` (empty: any host).
function(_check_folder dir own)
  file(GLOB_RECURSE _sources ${dir}/*.h ${dir}/*.hpp ${dir}/*.cpp ${dir}/*.c)
  foreach(_source ${_sources})
    file(STRINGS ${_source} _includes REGEX "${_include_regex}")
    foreach(_line ${_includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]hosts/([^/\">]+).*$" "\\1" _included "${_line}")
      if(NOT _included STREQUAL own)
        file(RELATIVE_PATH _shown ${SOURCE_DIR} ${_source})
        string(STRIP "${_line}" _line)
        string(APPEND _problems "  ${_shown}: ${_line}\n")
      endif()
    endforeach()
  endforeach()
  set(_problems "${_problems}" PARENT_SCOPE)
endfunction()

file(GLOB _hosts LIST_DIRECTORIES true ${SOURCE_DIR}/hosts/*)
foreach(_host_dir ${_hosts})
  if(IS_DIRECTORY ${_host_dir})
    get_filename_component(_host ${_host_dir} NAME)
    _check_folder(${_host_dir} ${_host})
  endif()
endforeach()
foreach(_layer platform engine devtools replay watching session game server)
  _check_folder(${SOURCE_DIR}/${_layer} "")
endforeach()

if(_problems)
  message(FATAL_ERROR "A host's header is included outside that host (share it through engine/ or devtools/):\n"
                      "${_problems}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
