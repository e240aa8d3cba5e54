#include "server/http/HttpServer.h"

#include <openssl/ssl.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <cctype>
#include <ctime>
#include <limits>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/Log.h"
#include "server/base/WorkPool.h"
#include "server/http/UrlDecoding.h"

namespace zorblent::server {
namespace {

namespace net = boost::asio;
namespace ssl = boost::asio::ssl;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = boost::asio::ip::tcp;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
// Sent as is to a client address over its connection cap, before closing: cheaper than a session.
constexpr std::string_view kAddressFullBody = "{\"error\": \"too many connections from this address\"}";
const std::string kAddressFull =
    "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\nContent-Length: " +
    std::to_string(kAddressFullBody.size()) + "\r\nRetry-After: 5\r\nConnection: close\r\n\r\n" +
    std::string(kAddressFullBody);
// After a last answer the rest of what the client sends is read and dropped for a moment before the
// socket closes: closing with unread bytes makes the kernel reset the connection, which can destroy
// the answer before the client reads it (a 413 sent while the refused body still arrives; many
// clients send a whole body before they read). Reading costs no memory: bounded in time and bytes,
// a few times the largest body any route takes.
constexpr auto kLingerTime = std::chrono::seconds(2);
constexpr std::size_t kLingerBytes = 8u << 20;
// What a connection waiting for its next request holds: most requests fit in one such read.
constexpr std::size_t kIdleBuffer = 512;

// The Date field, made once a second per thread.
const std::string& DateField() {
    thread_local std::time_t made = 0;
    thread_local std::string text;
    const std::time_t now = std::time(nullptr);
    if (now != made) {
        std::tm utc{};
        gmtime_r(&now, &utc);
        char buffer[64];
        text.assign(buffer, std::strftime(buffer, sizeof buffer, "%a, %d %b %Y %H:%M:%S GMT", &utc));
        made = now;
    }
    return text;
}

std::string Lower(beast::string_view text) {
    std::string out(text.data(), text.size());
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool IsHttpError(const beast::error_code& ec) {
    return ec.category() == beast::http::make_error_code(http::error::bad_target).category();
}

}  // namespace

class HttpServer::Impl {
public:
    class SessionBase : public std::enable_shared_from_this<SessionBase> {
    public:
        virtual ~SessionBase() = default;
        // Closes the connection when it waits for a request (asked from any thread).
        virtual void CloseIfIdle() = 0;
        // Cancels what the connection waits for when its deadline has passed (on its loop's thread).
        virtual void Sweep(Clock::time_point now) = 0;
    };
    // A network thread with its own io_context: a connection lives on one loop, so its handlers
    // never run at once and need no strand. Deadlines are checked by one sweep a loop, ten times a
    // second, rather than by a timer armed and cancelled for every phase of every request.
    struct Loop {
        std::mutex mutex;
        std::unordered_set<SessionBase*> sessions;
        std::thread thread;
        WorkPool* quick = nullptr;  // the quick workers this loop's requests run on
        std::optional<net::steady_timer> sweep;
        std::optional<net::executor_work_guard<net::io_context::executor_type>> work;
        // Last, so destroyed first: its pending handlers hold the sessions, whose destructors use
        // the members above.
        net::io_context io{1};
    };
    template <class Stream>
    class Session;

    Impl(HttpService& service, HttpLimits limits, Metrics* metrics)
        : m_service(service),
          m_limits(std::move(limits)),
          m_metrics(metrics ? *metrics : m_ownMetrics),
          m_ioThreadCount(m_limits.ioThreads ? m_limits.ioThreads : std::max(1u, std::thread::hardware_concurrency())),
          m_loops(MakeLoops(m_ioThreadCount)),
          m_acceptor(std::in_place, m_loops[0]->io),
          m_acceptRetry(std::in_place, m_loops[0]->io),
          m_slow(std::max<std::size_t>(1, m_limits.slowThreads), std::max<std::size_t>(1, m_limits.slowQueued)) {
        // The quick workers in a few groups, each serving some of the loops: one lock and queue for
        // them all is where hand-overs queue at hundreds of connections.
        const std::size_t threads = std::max<std::size_t>(1, m_limits.threads);
        const std::size_t groups = std::min({threads / 4 + 1, m_loops.size(), threads});
        for (std::size_t g = 0; g < groups; ++g) {
            const std::size_t share = threads / groups + (g < threads % groups ? 1 : 0);
            const std::size_t queued = std::max<std::size_t>(1, m_limits.queued / groups);
            m_quick.push_back(std::make_unique<WorkPool>(share, queued));
        }
        for (std::size_t i = 0; i < m_loops.size(); ++i) m_loops[i]->quick = m_quick[i % groups].get();
    }

    ~Impl() {
        Stop();
        // The io_context goes first while everything its pending handlers (the sessions) touch is
        // still there; the acceptor and its timer before it, as they belong to it.
        m_acceptRetry.reset();
        m_acceptor.reset();
        for (auto& loop : m_loops) loop->sweep.reset();
        m_loops.clear();
    }

    void UseTls(const TlsFiles& files) {
        try {
            auto& context = m_tls.emplace(ssl::context::tls_server);
            SSL_CTX_set_min_proto_version(context.native_handle(), TLS1_2_VERSION);
            context.set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                                ssl::context::single_dh_use);
            // An idle TLS connection gives its read and write buffers back.
            SSL_CTX_set_mode(context.native_handle(), SSL_MODE_RELEASE_BUFFERS);
            try {
                context.use_certificate_chain_file(files.certificate);
            } catch (const std::exception& error) {
                throw std::runtime_error("cannot use the TLS certificate " + files.certificate + ": " + error.what());
            }
            try {
                context.use_private_key_file(files.key, ssl::context::pem);
            } catch (const std::exception& error) {
                throw std::runtime_error("cannot use the TLS key " + files.key + ": " + error.what());
            }
            if (SSL_CTX_check_private_key(context.native_handle()) != 1) {
                throw std::runtime_error("the TLS key " + files.key + " does not match the certificate " +
                                         files.certificate);
            }
        } catch (...) {
            m_tls.reset();
            throw;
        }
    }

    int Bind(const std::string& host, int port) {
        beast::error_code ec;
        const auto address = net::ip::make_address(host == "localhost" ? "127.0.0.1" : host, ec);
        if (ec) return -1;
        const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
        m_acceptor->open(endpoint.protocol(), ec);
        if (!ec) m_acceptor->set_option(net::socket_base::reuse_address(true), ec);
        if (!ec) m_acceptor->bind(endpoint, ec);
        if (!ec) m_acceptor->listen(net::socket_base::max_listen_connections, ec);
        if (ec) {
            m_acceptor->close(ec);
            return -1;
        }
        return m_acceptor->local_endpoint().port();
    }

    void Start() {
        net::post(m_acceptor->get_executor(), [this] { Accept(); });
        for (auto& loop : m_loops) {
            loop->work.emplace(loop->io.get_executor());
            loop->sweep.emplace(loop->io);
            Sweep(*loop);
            loop->thread = std::thread([&io = loop->io] { io.run(); });
        }
        m_running = true;
    }

    bool Running() const { return m_running; }

    void Drain(std::chrono::milliseconds deadline) {
        const auto until = Clock::now() + deadline;
        m_draining = true;
        net::post(m_acceptor->get_executor(), [this] {
            beast::error_code ignored;
            m_acceptor->close(ignored);
            m_acceptRetry->cancel();
        });
        // Held outside the lock: the last reference to a session may be one of these, and its
        // destructor takes the lock.
        std::vector<std::shared_ptr<SessionBase>> open;
        for (auto& loop : m_loops) Collect(*loop, open);
        for (const auto& session : open) session->CloseIfIdle();
        open.clear();
        while (m_inFlight.load() > 0 && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Stop();
    }

    void Stop() {
        if (m_stopped.exchange(true)) return;
        m_draining = true;
        // The work already queued completes; its answers are posted to the network threads, which
        // write what they reach before they stop.
        for (auto& pool : m_quick) pool->Shutdown();
        m_slow.Shutdown();
        for (auto& loop : m_loops) {
            loop->work.reset();
            loop->io.stop();
        }
        for (auto& loop : m_loops) {
            if (loop->thread.joinable()) loop->thread.join();
        }
        m_running = false;
    }

    std::int64_t OpenConnections() const {
        std::lock_guard lock(m_connectionsMutex);
        return static_cast<std::int64_t>(m_open);
    }

    void ObserveRequests(RequestObserver observer) { m_observer = std::move(observer); }

private:
    static std::vector<std::unique_ptr<Loop>> MakeLoops(std::size_t count) {
        std::vector<std::unique_ptr<Loop>> loops;
        for (std::size_t i = 0; i < count; ++i) loops.push_back(std::make_unique<Loop>());
        return loops;
    }

    // The live sessions of a loop, held: the last reference to one may be dropped by the caller,
    // and its destructor takes the loop's lock.
    static void Collect(Loop& loop, std::vector<std::shared_ptr<SessionBase>>& out) {
        std::lock_guard lock(loop.mutex);
        out.reserve(out.size() + loop.sessions.size());
        for (SessionBase* session : loop.sessions) {
            if (auto alive = session->weak_from_this().lock()) out.push_back(std::move(alive));
        }
    }

    void Sweep(Loop& loop) {
        loop.sweep->expires_after(std::chrono::milliseconds(100));
        loop.sweep->async_wait([this, &loop](beast::error_code ec) {
            if (ec) return;
            std::vector<std::shared_ptr<SessionBase>> sessions;
            Collect(loop, sessions);
            const auto now = Clock::now();
            for (const auto& session : sessions) session->Sweep(now);
            sessions.clear();
            Sweep(loop);
        });
    }

    void Accept() {
        if (!m_acceptor->is_open()) return;
        Loop& loop = *m_loops[m_nextLoop++ % m_loops.size()];
        m_acceptor->async_accept(loop.io,
                                 [this](beast::error_code ec, tcp::socket socket) { OnAccept(ec, std::move(socket)); });
    }

    void OnAccept(beast::error_code ec, tcp::socket socket) {
        if (ec == net::error::operation_aborted || !m_acceptor->is_open()) return;
        if (ec) {
            // Out of descriptors: the connections waiting stay in the kernel's backlog until some close.
            if (ec == net::error::no_descriptors || ec.value() == ENFILE) {
                const auto now = Clock::now();
                if (now - m_lastAcceptComplaint > std::chrono::seconds(10)) {
                    LogWarning("server", "cannot accept connections: out of file descriptors");
                    m_lastAcceptComplaint = now;
                }
                m_acceptRetry->expires_after(std::chrono::milliseconds(50));
                m_acceptRetry->async_wait([this](beast::error_code waited) {
                    if (!waited) Accept();
                });
                return;
            }
            return Accept();
        }
        beast::error_code ignored;
        const auto remote = socket.remote_endpoint(ignored);
        std::string peer = ignored ? std::string() : remote.address().to_string();
        if (!Admit(peer)) {
            m_metrics.Refused(Refusal::AddressConnections);
            if (!m_tls) {
                socket.non_blocking(true, ignored);
                socket.write_some(net::buffer(kAddressFull.data(), kAddressFull.size()), ignored);
            }
            socket.shutdown(tcp::socket::shutdown_both, ignored);
            socket.close(ignored);
            return Accept();
        }
        socket.set_option(tcp::no_delay(true), ignored);
        m_metrics.ConnectionOpened();
        if (m_tls) {
            Open<beast::ssl_stream<tcp::socket>>(beast::ssl_stream<tcp::socket>(std::move(socket), *m_tls),
                                                 std::move(peer));
        } else {
            Open<tcp::socket>(std::move(socket), std::move(peer));
        }
        std::lock_guard lock(m_connectionsMutex);
        if (m_open >= m_limits.maxConnections) {
            m_acceptPaused = true;
            return;
        }
        Accept();
    }

    template <class Stream>
    void Open(Stream stream, std::string peer);

    // Counts a new connection of `peer`; false when that address already holds its most.
    bool Admit(const std::string& peer) {
        std::lock_guard lock(m_connectionsMutex);
        if (peer != m_limits.trustedProxy || peer.empty()) {
            std::size_t& count = m_perAddress[peer];
            if (count >= m_limits.connectionsPerAddress) {
                if (count == 0) m_perAddress.erase(peer);
                return false;
            }
            ++count;
        }
        ++m_open;
        return true;
    }

    void Closed(const std::string& peer) {
        m_metrics.ConnectionClosed();
        std::lock_guard lock(m_connectionsMutex);
        --m_open;
        if (peer != m_limits.trustedProxy || peer.empty()) {
            auto it = m_perAddress.find(peer);
            if (it != m_perAddress.end() && --it->second == 0) m_perAddress.erase(it);
        }
        if (m_acceptPaused && m_open < m_limits.maxConnections && !m_draining) {
            m_acceptPaused = false;
            net::post(m_acceptor->get_executor(), [this] { Accept(); });
        }
    }

    bool ReserveBody(std::size_t bytes) {
        std::size_t held = m_bodyBytes.load();
        do {
            if (held + bytes > m_limits.bodyMemoryBytes) return false;
        } while (!m_bodyBytes.compare_exchange_weak(held, held + bytes));
        return true;
    }
    void ReleaseBody(std::size_t bytes) { m_bodyBytes.fetch_sub(bytes); }

    Loop& LoopOf(const net::any_io_executor& executor) {
        for (auto& loop : m_loops) {
            if (&net::query(executor, net::execution::context) == &loop->io) return *loop;
        }
        return *m_loops[0];
    }

    HttpService& m_service;
    HttpLimits m_limits;
    Metrics m_ownMetrics;
    Metrics& m_metrics;
    RequestObserver m_observer;
    std::size_t m_ioThreadCount;
    std::optional<ssl::context> m_tls;

    mutable std::mutex m_connectionsMutex;
    std::unordered_map<std::string, std::size_t> m_perAddress;
    std::size_t m_open = 0;
    bool m_acceptPaused = false;
    Clock::time_point m_lastAcceptComplaint{};

    std::atomic<std::size_t> m_bodyBytes{0};
    std::atomic<std::int64_t> m_inFlight{0};
    std::atomic<bool> m_draining{false};
    std::atomic<bool> m_stopped{false};
    std::atomic<bool> m_running{false};

    std::vector<std::unique_ptr<Loop>> m_loops;
    std::size_t m_nextLoop = 0;  // on the acceptor's loop only
    std::optional<tcp::acceptor> m_acceptor;
    std::optional<net::steady_timer> m_acceptRetry;
    std::vector<std::unique_ptr<WorkPool>> m_quick;
    WorkPool m_slow;
};

// One connection: reads a request, hands it to a worker, writes its answer, and only then reads
// the next, so pipelined requests are answered in order and a client's half-close (the end of
// what it sends) never cuts off an answer still due. Everything runs on the connection's strand.
template <class Stream>
class HttpServer::Impl::Session final : public SessionBase {
    static constexpr bool kTls = !std::is_same_v<Stream, tcp::socket>;
    enum class Phase { Handshake, Idle, Header, Body, Working, Writing, Closing };

public:
    Session(Impl& server, Stream stream, std::string peer)
        : m_server(server),
          m_stream(std::move(stream)),
          m_loop(server.LoopOf(m_stream.get_executor())),
          m_buffer(server.m_limits.headerBytes + 65536),
          m_peer(std::move(peer)) {}

    ~Session() override {
        EndInFlight();
        m_server.ReleaseBody(m_bodyReserved);
        {
            std::lock_guard lock(m_loop.mutex);
            m_loop.sessions.erase(this);
        }
        m_server.Closed(m_peer);
    }

    // Starts the connection on its own strand.
    void Launch() {
        net::post(m_stream.get_executor(), [self = Self()] { self->Start(); });
    }

private:
    void Start() {
        {
            std::lock_guard lock(m_loop.mutex);
            m_loop.sessions.insert(this);
        }
        if constexpr (kTls) {
            m_phase = Phase::Handshake;
            Arm(Seconds(m_server.m_limits.headerTimeoutSeconds));
            m_stream.async_handshake(ssl::stream_base::server, [self = Self()](beast::error_code ec) {
                if (ec) return self->Close();
                self->WaitForRequest(true);
            });
        } else {
            WaitForRequest(true);
        }
    }

public:
    void CloseIfIdle() override {
        net::post(m_stream.get_executor(), [self = Self()] {
            const Phase phase = self->m_phase;
            if (phase == Phase::Handshake || phase == Phase::Idle || phase == Phase::Header) {
                beast::error_code ignored;
                beast::get_lowest_layer(self->m_stream).cancel(ignored);
            }
        });
    }

private:
    std::shared_ptr<Session> Self() { return std::static_pointer_cast<Session>(shared_from_this()); }
    static Clock::duration Seconds(int seconds) { return std::chrono::seconds(seconds); }

    // One deadline at a time: when the loop's sweep finds it passed, the operation in progress is
    // cancelled and its handler sees m_timedOut.
    void Arm(Clock::duration after) {
        m_timedOut = false;
        m_deadlineAt = Clock::now() + after;
    }
    void Disarm() { m_deadlineAt = Clock::time_point::max(); }

public:
    void Sweep(Clock::time_point now) override {
        if (now < m_deadlineAt || m_closed) return;
        Disarm();
        m_timedOut = true;
        beast::error_code ignored;
        beast::get_lowest_layer(m_stream).cancel(ignored);
    }

private:
    void WaitForRequest(bool first) {
        if (m_server.m_draining) return Finish();
        m_phase = Phase::Idle;
        m_firstRequest = first;
        if (m_buffer.size() > 0) return ReadHeader();  // pipelined: the next request is already here
        // A waiting connection keeps a small buffer only (a large header's may be 8 KB).
        if (m_buffer.capacity() > kIdleBuffer) m_buffer.shrink_to_fit();
        const auto& limits = m_server.m_limits;
        Arm(Seconds(first ? limits.headerTimeoutSeconds : limits.idleTimeoutSeconds));
        m_stream.async_read_some(m_buffer.prepare(kIdleBuffer), [self = Self()](beast::error_code ec, std::size_t got) {
            self->OnFirstBytes(ec, got);
        });
    }

    void OnFirstBytes(beast::error_code ec, std::size_t got) {
        // Nothing came, or the client closed, or the server drains: no request is lost.
        if (ec || got == 0) return Close();
        m_buffer.commit(got);
        // The header's deadline runs from the connection's start for its first request, and from
        // the first byte of every later one.
        ReadHeader(!m_firstRequest);
    }

    void ReadHeader(bool armDeadline = true) {
        m_phase = Phase::Header;
        m_parser.emplace();
        m_parser->header_limit(static_cast<std::uint32_t>(m_server.m_limits.headerBytes));
        // The route's own cap is set once the header has named the route. (Not boost::none: this
        // Beast compares a declared length with an empty limit as over it.)
        m_parser->body_limit(std::numeric_limits<std::uint64_t>::max());
        if (armDeadline) Arm(Seconds(m_server.m_limits.headerTimeoutSeconds));
        http::async_read_header(m_stream, m_buffer, *m_parser,
                                [self = Self()](beast::error_code ec, std::size_t) { self->OnHeader(ec); });
    }

    void OnHeader(beast::error_code ec) {
        const auto& limits = m_server.m_limits;
        if (ec == net::error::operation_aborted) {
            if (!m_timedOut) return Close();
            return Refuse(
                408, Refusal::HeaderTimeout,
                "the request's header did not arrive within " + std::to_string(limits.headerTimeoutSeconds) + " s");
        }
        if (ec == http::error::header_limit) {
            return Refuse(431, Refusal::HeaderTooLarge,
                          "the request's header is larger than " + std::to_string(limits.headerBytes) + " bytes");
        }
        if (ec == http::error::bad_content_length || ec == http::error::bad_transfer_encoding) {
            return Refuse(400, Refusal::AmbiguousFraming,
                          "the request's length is ambiguous (Content-Length and Transfer-Encoding disagree)");
        }
        if (ec && IsHttpError(ec) && ec != http::error::end_of_stream && ec != http::error::partial_message) {
            return Refuse(400, Refusal::Malformed, "the request is not valid HTTP/1.1");
        }
        if (ec) return Close();  // closed or reset before its header was whole

        m_inFlight = true;
        m_server.m_inFlight.fetch_add(1);
        m_started = Clock::now();
        const auto& request = m_parser->get();
        m_version = request.version();
        if (static_cast<std::size_t>(std::distance(request.begin(), request.end())) > limits.headerFields) {
            return Refuse(431, Refusal::TooManyHeaderLines,
                          "the request's header has more than " + std::to_string(limits.headerFields) + " fields");
        }
        // One length, stated once: a second Content-Length (even an equal one) or a Transfer-Encoding
        // beside one is how a request is smuggled past a proxy that reads the other.
        const auto lengthField = request.find(http::field::content_length);
        if (request.count(http::field::content_length) > 1 || request.count(http::field::transfer_encoding) > 1 ||
            (lengthField != request.end() && lengthField->value().find(',') != beast::string_view::npos)) {
            return Refuse(400, Refusal::AmbiguousFraming,
                          "the request states its length more than once (Content-Length or Transfer-Encoding)");
        }
        if (request.count(http::field::transfer_encoding) == 1 &&
            !beast::iequals(request[http::field::transfer_encoding], "chunked")) {
            return Refuse(501, Refusal::UnknownCoding, "only the chunked transfer coding is understood");
        }

        const beast::string_view target = request.target();
        const std::size_t question = target.find('?');
        m_path = PercentDecoded(std::string_view(target.data(), std::min(question, target.size())), false);
        m_query = question == beast::string_view::npos ? std::string() : std::string(target.substr(question + 1));
        const beast::string_view method = request.method_string();
        m_plan = m_server.m_service.Plan(std::string_view(method.data(), method.size()), m_path);

        const auto declared = m_parser->content_length();
        if (declared && *declared > m_plan.bodyLimit) return TooLarge();
        const bool chunked = m_parser->chunked();
        if (!chunked && (!declared || *declared == 0)) return Dispatch();

        const std::size_t reserve = chunked ? m_plan.bodyLimit : static_cast<std::size_t>(*declared);
        if (!m_server.ReserveBody(reserve)) {
            return Refuse(503, Refusal::BodyMemory, "the server is reading too many request bodies; send it again", 1);
        }
        m_bodyReserved = reserve;
        m_parser->body_limit(m_plan.bodyLimit);
        if (m_version >= 11 && beast::iequals(request[http::field::expect], "100-continue")) {
            m_phase = Phase::Body;
            Arm(Seconds(limits.writeTimeoutSeconds));
            return net::async_write(m_stream, net::buffer(kContinue.data(), kContinue.size()),
                                    [self = Self()](beast::error_code written, std::size_t) {
                                        if (written) return self->Close();
                                        self->ReadBody();
                                    });
        }
        ReadBody();
    }

    void ReadBody() {
        m_phase = Phase::Body;
        Arm(Seconds(m_server.m_limits.bodyTimeoutSeconds));
        http::async_read(m_stream, m_buffer, *m_parser,
                         [self = Self()](beast::error_code ec, std::size_t) { self->OnBody(ec); });
    }

    void OnBody(beast::error_code ec) {
        if (ec == net::error::operation_aborted) {
            if (!m_timedOut) return Close();
            return Refuse(408, Refusal::BodyTimeout,
                          "the request's body did not arrive within " +
                              std::to_string(m_server.m_limits.bodyTimeoutSeconds) + " s");
        }
        if (ec == http::error::body_limit) return TooLarge();
        if (ec && IsHttpError(ec) && ec != http::error::end_of_stream && ec != http::error::partial_message) {
            return Refuse(400, Refusal::Malformed, "the request's body is not valid HTTP/1.1 (chunked)");
        }
        if (ec) return Close();
        Dispatch();
    }

    void TooLarge() {
        Refuse(413, Refusal::BodyTooLarge, "the body is larger than " + std::to_string(m_plan.bodyLimit) + " bytes");
    }

    void Dispatch() {
        m_phase = Phase::Working;
        Disarm();
        auto message = m_parser->release();
        m_parser.reset();
        m_keepAlive = message.keep_alive();
        HttpRequest request;
        request.method = std::string(message.method_string());
        request.path = std::move(m_path);
        request.query = std::move(m_query);
        request.headers.reserve(static_cast<std::size_t>(std::distance(message.begin(), message.end())));
        for (const auto& field : message)
            request.headers.emplace_back(Lower(field.name_string()), std::string(field.value()));
        request.body = std::move(message.body());
        request.peer = m_peer;
        auto& pool = m_plan.slow ? m_server.m_slow : *m_loop.quick;
        const bool queued = pool.TryPost([self = Self(), request = std::move(request)]() mutable {
            HttpResponse response;
            try {
                response = self->m_server.m_service.Handle(std::move(request));
            } catch (const std::exception&) {
                response = JsonError(500, "internal error");
            }
            auto executor = self->m_stream.get_executor();
            net::post(executor, [self = std::move(self), response = std::move(response)]() mutable {
                self->Answer(std::move(response));
            });
        });
        if (!queued) {
            m_server.m_metrics.Refused(Refusal::Busy);
            HttpResponse busy = JsonError(503, "the server is too busy; send the request again");
            busy.headers.emplace_back("Retry-After", "1");
            Answer(std::move(busy));
        }
    }

    // A refusal by the front itself: answered, then the connection is closed, as what follows
    // on it cannot be trusted to start a request.
    void Refuse(int status, Refusal reason, const std::string& message, int retryAfter = 0) {
        m_server.m_metrics.Refused(reason);
        m_closeAfter = true;
        m_parser.reset();
        if (m_started == Clock::time_point{}) m_started = Clock::now();
        HttpResponse response = JsonError(status, message);
        if (retryAfter > 0) response.headers.emplace_back("Retry-After", std::to_string(retryAfter));
        Answer(std::move(response));
    }

    void Answer(HttpResponse answer) {
        if (m_phase == Phase::Closing) return;
        m_server.ReleaseBody(m_bodyReserved);
        m_bodyReserved = 0;
        auto& response = m_response.emplace();
        response.version(m_version);
        response.result(static_cast<unsigned>(answer.status));
        response.set(http::field::date, DateField());
        if (!answer.contentType.empty()) response.set(http::field::content_type, answer.contentType);
        for (const auto& [name, value] : m_server.m_service.EveryAnswer()) response.set(name, value);
        for (const auto& [name, value] : answer.headers) response.set(name, value);
        response.body() = std::move(answer.body);
        const bool keep = m_keepAlive && !m_closeAfter && !m_server.m_draining;
        response.keep_alive(keep);
        response.prepare_payload();
        m_keepAlive = keep;

        const double seconds = std::chrono::duration<double>(Clock::now() - m_started).count();
        const std::string_view route = m_plan.name.empty() ? std::string_view("other") : m_plan.name;
        m_server.m_metrics.Answered(route, answer.status, seconds);
        if (m_server.m_observer) m_server.m_observer(route, answer.status, seconds);

        m_phase = Phase::Writing;
        Arm(Seconds(m_server.m_limits.writeTimeoutSeconds));
        http::async_write(m_stream, response,
                          [self = Self()](beast::error_code ec, std::size_t) { self->OnWritten(ec); });
    }

    void OnWritten(beast::error_code ec) {
        m_response.reset();
        EndInFlight();
        m_plan = {};
        m_started = {};
        if (ec) return Close();
        if (!m_keepAlive) return Finish();
        WaitForRequest(false);
    }

    void EndInFlight() {
        if (m_inFlight) m_server.m_inFlight.fetch_sub(1);
        m_inFlight = false;
    }

    // The orderly end of a connection: TLS says goodbye; plain HTTP stops sending and drops what
    // the client still sends, for a moment, so that the last answer is not lost to a reset.
    void Finish() {
        m_phase = Phase::Closing;
        EndInFlight();
        if constexpr (kTls) {
            Arm(std::chrono::seconds(1));
            m_stream.async_shutdown([self = Self()](beast::error_code) { self->Close(); });
        } else {
            beast::error_code ignored;
            m_stream.shutdown(tcp::socket::shutdown_send, ignored);
            m_buffer.clear();
            m_buffer.shrink_to_fit();
            Arm(kLingerTime);
            Linger();
        }
    }

    void Linger() {
        if constexpr (!kTls) {
            m_stream.async_read_some(m_buffer.prepare(4096), [self = Self()](beast::error_code ec, std::size_t got) {
                self->m_lingered += got;
                if (ec || self->m_lingered > kLingerBytes) return self->Close();
                self->Linger();
            });
        }
    }

    void Close() {
        if (m_closed) return;
        m_closed = true;
        m_phase = Phase::Closing;
        EndInFlight();
        Disarm();
        auto& socket = beast::get_lowest_layer(m_stream);
        beast::error_code ignored;
        socket.shutdown(tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
    }

    Impl& m_server;
    Stream m_stream;
    Loop& m_loop;
    Clock::time_point m_deadlineAt = Clock::time_point::max();
    bool m_timedOut = false;
    beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::string_body>> m_parser;
    std::optional<http::response<http::string_body>> m_response;
    std::string m_peer;
    std::string m_path;
    std::string m_query;
    RoutePlan m_plan;
    Clock::time_point m_started{};
    std::size_t m_bodyReserved = 0;
    std::size_t m_lingered = 0;
    unsigned m_version = 11;
    Phase m_phase = Phase::Idle;
    bool m_firstRequest = true;
    bool m_keepAlive = false;
    bool m_closeAfter = false;
    bool m_inFlight = false;
    bool m_closed = false;
};

template <class Stream>
void HttpServer::Impl::Open(Stream stream, std::string peer) {
    std::make_shared<Session<Stream>>(*this, std::move(stream), std::move(peer))->Launch();
}

HttpServer::HttpServer(HttpService& service, HttpLimits limits, Metrics* metrics)
    : m_impl(std::make_unique<Impl>(service, std::move(limits), metrics)) {}

HttpServer::~HttpServer() = default;

void HttpServer::UseTls(const TlsFiles& files) {
    m_impl->UseTls(files);
}

void HttpServer::ObserveRequests(RequestObserver observer) {
    m_impl->ObserveRequests(std::move(observer));
}

int HttpServer::Bind(const std::string& host, int port) {
    return m_impl->Bind(host, port);
}

void HttpServer::Start() {
    m_impl->Start();
}

bool HttpServer::Running() const {
    return m_impl->Running();
}

void HttpServer::Drain(std::chrono::milliseconds deadline) {
    m_impl->Drain(deadline);
}

void HttpServer::Stop() {
    m_impl->Stop();
}

std::int64_t HttpServer::OpenConnections() const {
    return m_impl->OpenConnections();
}

}  // namespace zorblent::server
