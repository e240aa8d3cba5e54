# Which folder of the tree may include which: the one table of the layers. Each row is a folder and
# what its sources may include besides their own folder; an entry is a folder or a single header.
# A source obeys the row of the deepest folder that holds it, so `engine/base` is stricter than the
# rest of `engine`. `hosts/*` is each host alone: a host's own folder is its own host, never another.
# `*` allows anything of ours. Folders of the tree with no row are not checked; an include of
# ours (its first folder is one of the table's) that its row does not allow stops the build.
#
# cmake/CheckLayerIncludes.cmake checks it, and docs/ARCHITECTURE.md shows it between its
# layer-table markers (`cmake -DPRINT=ON -P cmake/CheckLayerIncludes.cmake` prints it in that form).
set(ZORBLENT_LAYER_TABLE
  "platform|"
  "engine/base|platform"
  "engine|platform"
  "game|platform"
  "replay|platform engine game"
  "watching|platform engine game replay"
  "devtools|platform engine game"
  "session|platform engine game replay watching devtools"
  "hosts/*|platform engine game replay watching session devtools"
  "server|platform engine/base engine/replay replay"
  "server/base|platform"
  "server/storage|platform server/base server/Limits.h"
  "server/replays|platform engine/base engine/replay replay server/base server/Limits.h"
  "server/api|platform engine/base engine/replay replay server/base server/Limits.h server/storage server/replays"
  "server/http|platform server/base server/Limits.h server/api"
  "tests|*"
  "bench|*"
  "fuzz|*"
  "tools|*"
)

# What each row's folder is, for the document.
set(ZORBLENT_LAYER_ROLE_platform "what the game may ask of the world")
set(ZORBLENT_LAYER_ROLE_engine/base "text files, JSON, base64, numbers as text")
set(ZORBLENT_LAYER_ROLE_engine "our portable implementations of `platform/`")
set(ZORBLENT_LAYER_ROLE_game "the game: `Game` and its pure helpers")
set(ZORBLENT_LAYER_ROLE_replay "round replays through the game's rules, and their checker")
set(ZORBLENT_LAYER_ROLE_watching "watching a replay")
set(ZORBLENT_LAYER_ROLE_devtools "autoplay bot, drive scripts, the field table")
set(ZORBLENT_LAYER_ROLE_session "the interactive hosts' shared session")
set(ZORBLENT_LAYER_ROLE_hosts/* "one host per place the game runs")
set(ZORBLENT_LAYER_ROLE_server "the score server")
set(ZORBLENT_LAYER_ROLE_server/base "what the server's parts share")
set(ZORBLENT_LAYER_ROLE_server/storage "the score store and its databases")
set(ZORBLENT_LAYER_ROLE_server/replays "the pool that checks reported replays")
set(ZORBLENT_LAYER_ROLE_server/api "the requests and their answers")
set(ZORBLENT_LAYER_ROLE_server/http "the HTTP front")
set(ZORBLENT_LAYER_ROLE_tests "tests")
set(ZORBLENT_LAYER_ROLE_bench "benchmarks")
set(ZORBLENT_LAYER_ROLE_fuzz "fuzz targets")
set(ZORBLENT_LAYER_ROLE_tools "generators and checkers")
