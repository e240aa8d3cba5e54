// A client that writes HTTP/1.1 by hand on a plain socket to 127.0.0.1, for the tests of what the
// server's HTTP front does with requests no real client library would send: cut, dribbled,
// oversized, ambiguous, pipelined or half-closed.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace zorblent::server::test {

struct RawAnswer {
    int status = 0;                              // 0: none came (the connection closed, or the wait ran out)
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    // The field's value, or empty.
    std::string Header(const std::string& lowerCaseName) const {
        auto it = headers.find(lowerCaseName);
        return it == headers.end() ? std::string() : it->second;
    }
};

class RawConnection {
public:
    explicit RawConnection(int port);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return m_fd >= 0; }
    bool Send(std::string_view bytes);
    void ShutdownWrite();
    // The next answer, waiting at most `seconds` for it.
    RawAnswer Read(double seconds);
    // Whether the server closes the connection within `seconds` (what it sends meanwhile is dropped).
    bool ClosedWithin(double seconds);

private:
    // Reads more into m_pending before `deadline`; false when the connection closed or time ran out.
    bool Fill(double deadline);

    int m_fd = -1;
    std::string m_pending;
};

// A GET of `path` with Host and nothing else.
std::string RawGet(std::string_view path);

}  // namespace zorblent::server::test
