// A transport whose replies the test gives: requests wait in `sent` until the test answers them.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/online/HttpTransport.h"

namespace zorblent {

class ScriptedTransport final : public HttpTransport {
public:
    void Send(HttpRequest request) override { sent.push_back(std::move(request)); }
    void TakeReplies(std::vector<HttpReply>* out) override {
        out->clear();
        if (!ready.empty()) out->swap(ready);
    }
    bool Verified() const override { return verified; }
    // Answers the oldest request still out and returns it.
    HttpRequest Answer(int status, std::string body = "{}") {
        EXPECT_FALSE(sent.empty()) << "no request is out";
        if (sent.empty()) return {};
        HttpRequest request = std::move(sent.front());
        sent.pop_front();
        ready.push_back({request.id, status, std::move(body)});
        return request;
    }
    std::string NextPath() const {
        return sent.empty() ? std::string("(none)") : sent.front().method + " " + sent.front().path;
    }

    bool verified = true;
    std::deque<HttpRequest> sent;
    std::vector<HttpReply> ready;
};

}  // namespace zorblent
