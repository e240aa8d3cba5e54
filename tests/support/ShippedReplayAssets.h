// The shipped scene and language files as a replay's player reads them, loaded once per test binary.
#pragma once

#include <gtest/gtest.h>

#include "replay/ReplayAssets.h"

namespace zorblent {

inline ReplayAssets& ShippedReplayAssets() {
    static ReplayAssets assets;
    static const bool read = [] {
        std::string error;
        EXPECT_TRUE(assets.Read(ZORBLENT_SOURCE_ASSET_DIR, &error)) << error;
        return true;
    }();
    (void)read;
    return assets;
}

}  // namespace zorblent
