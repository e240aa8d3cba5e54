/*
 * Reads a text as JSON in two passes: a handler that only counts nesting goes over it first, and
 * the value tree is built only for a text which that pass has read to its end.
 */
#include "engine/services/online/ReplyJson.h"

namespace zorblent {

namespace {

using Json = nlohmann::json;

// Accepts every event and counts the levels; false (which stops the reading) past the limit or
// at a syntax error.
class DepthCheck final : public nlohmann::json_sax<Json> {
public:
    explicit DepthCheck(int mostDepth) : m_mostDepth(mostDepth) {}
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    // With a limit of 8, the eighth open level passes and the ninth, at depth 9, returns false,
    // which ends the pass there.
    bool start_object(std::size_t) override { return ++m_depth <= m_mostDepth; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return --m_depth >= 0; }
    bool start_array(std::size_t) override { return ++m_depth <= m_mostDepth; }
    bool end_array() override { return --m_depth >= 0; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    int m_mostDepth;
    int m_depth = 0;
};

}  // namespace

Json ParseReplyJson(std::string_view text, int mostDepth) {
    DepthCheck check(mostDepth);
    if (!Json::sax_parse(text, &check)) return Json();
    Json j = Json::parse(text, nullptr, false);
    // A text that is just the JSON word null gives the same value as a refused one, so a caller
    // cannot tell the two apart.
    return j.is_discarded() ? Json() : j;
}

}  // namespace zorblent
