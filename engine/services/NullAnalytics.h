// Analytics for a build that sends none: every event is dropped.
#pragma once

#include "platform/Services.h"

namespace zorblent {

class NullAnalytics : public Analytics {
public:
    void CustomEvent(std::string_view, std::span<const AnalyticsParam>) override {}
};

}  // namespace zorblent
