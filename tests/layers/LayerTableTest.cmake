# The layer check against a small tree of its own: each case plants one source with one include
# and says whether the check must refuse it. A refusal must name the source and the include; an
# allowed include must pass. Last, a document whose copy of the table differs is refused.
#
# Run as: cmake -DCHECK=<cmake/CheckLayerIncludes.cmake> -DWORK=<scratch folder> -P LayerTableTest.cmake
cmake_minimum_required(VERSION 3.25)

# source | include line | refused or allowed
set(_cases
  "game/Planted.cpp|#include \"engine/scene/SceneLoader.h\"|refused"
  "game/track/Planted.cpp|#include <engine/base/Base64.h>|refused"
  "engine/audio/Planted.cpp|#include \"game/Game.h\"|refused"
  "engine/base/Planted.h|#include \"engine/scene/Scene.h\"|refused"
  "hosts/web/Planted.cpp|#include \"hosts/desktop/DesktopHost.h\"|refused"
  "server/api/Planted.cpp|#include \"hosts/headless/HeadlessHost.h\"|refused"
  "server/Planted.cpp|#include \"game/Game.h\"|refused"
  "server/replays/Planted.h|#include \"server/http/HttpServer.h\"|refused"
  "platform/Planted.h|#include \"engine/base/Base64.h\"|refused"
  "platform/Planted.h|#include \"game/GameTypes.h\"|refused"
  "replay/Planted.cpp|#include \"tests/support/RealRound.h\"|refused"
  "game/Planted.cpp|#include \"platform/Scene.h\"|allowed"
  "engine/scene/Planted.cpp|  #  include \"engine/base/JsonReader.h\"|allowed"
  "hosts/web/Planted.cpp|#include \"hosts/web/WebHost.h\"|allowed"
  "server/api/Planted.cpp|#include \"server/Limits.h\"|allowed"
  "server/Planted.cpp|#include \"replay/ReplayCheck.h\"|allowed"
  "tests/round/Planted.cpp|#include \"hosts/desktop/DesktopHost.h\"|allowed"
  "game/Planted.cpp|#include <vector>|allowed"
)

set(_failures "")
foreach(_case ${_cases})
  string(REGEX REPLACE "\\|.*$" "" _source "${_case}")
  string(REGEX REPLACE "^[^|]*\\|(.*)\\|[^|]*$" "\\1" _include "${_case}")
  string(REGEX REPLACE "^.*\\|" "" _expected "${_case}")
  file(REMOVE_RECURSE ${WORK})
  file(WRITE ${WORK}/${_source} "// planted\n${_include}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK} -P ${CHECK}
    RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  string(STRIP "${_include}" _shown)
  if(_expected STREQUAL "refused")
    string(FIND "${_out}" "${_source}: ${_shown}" _named)
    if(_result EQUAL 0)
      string(APPEND _failures "  ${_source} with ${_shown}: accepted, should be refused\n")
    elseif(_named EQUAL -1)
      string(APPEND _failures "  ${_source} with ${_shown}: refused without naming it:\n${_out}\n")
    endif()
  elseif(NOT _result EQUAL 0)
    string(APPEND _failures "  ${_source} with ${_shown}: refused, should be allowed:\n${_out}\n")
  endif()
endforeach()

# The document's table: the printed one passes, one with a row changed does not.
execute_process(COMMAND ${CMAKE_COMMAND} -DPRINT=ON -P ${CHECK} ERROR_VARIABLE _table)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/doc.md "# Layers\n\n${_table}\nMore text.\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK} -DDOC=${WORK}/doc.md -P ${CHECK}
  RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
if(NOT _result EQUAL 0)
  string(APPEND _failures "  the document with the printed table: refused:\n${_out}\n")
endif()
string(REPLACE "| `game/` | the game: `Game` and its pure helpers | `platform/` |"
               "| `game/` | the game: `Game` and its pure helpers | `platform/`, `engine/` |" _drifted "${_table}")
if(_drifted STREQUAL _table)
  string(APPEND _failures "  the printed table has no row for game/ to change\n")
endif()
file(WRITE ${WORK}/doc.md "# Layers\n\n${_drifted}\nMore text.\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK} -DDOC=${WORK}/doc.md -P ${CHECK}
  RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
if(_result EQUAL 0)
  string(APPEND _failures "  a document whose table lets game/ include engine/: accepted\n")
endif()
file(REMOVE_RECURSE ${WORK})

if(_failures)
  message(FATAL_ERROR "The layer check:\n${_failures}")
endif()
