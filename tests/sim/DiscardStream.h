// An output stream that keeps nothing and allocates nothing: for timing and counting what a
// recording costs without the file.
#pragma once

#include <ostream>
#include <streambuf>

namespace zorblent {

class DiscardBuffer : public std::streambuf {
public:
    std::streamsize written = 0;

protected:
    std::streamsize xsputn(const char*, std::streamsize n) override {
        written += n;
        return n;
    }
    int_type overflow(int_type c) override {
        ++written;
        return traits_type::not_eof(c);
    }
};

class DiscardStream : public std::ostream {
public:
    DiscardStream() : std::ostream(&m_buffer) {}
    std::streamsize Written() const { return m_buffer.written; }

private:
    DiscardBuffer m_buffer;
};

}  // namespace zorblent
