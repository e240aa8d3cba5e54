// The game's replay assets read once from the source tree, shared by the replay benchmarks.
#pragma once

#include <string>

#include "replay/ReplayAssets.h"

namespace zorblent {

inline ReplayAssets& SourceReplayAssets() {
    static ReplayAssets assets;
    static const bool read = [] {
        std::string error;
        return assets.Read(ZORBLENT_SOURCE_ASSET_DIR, &error);
    }();
    (void)read;
    return assets;
}

}  // namespace zorblent
