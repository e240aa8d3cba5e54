/*
 * Runs a small https server on a thread of its own, for clients that are given its certificate to
 * trust. The constructor makes the key and certificate, writes the PEM file, opens the listener
 * and starts the thread last; a step that fails ends it there, with no thread. Serve takes one
 * connection after another until the destructor raises the stop flag, and the destructor joins the
 * thread before it frees what the thread uses. The flag and the count of answers are atomic
 * because both threads touch them.
 */
#include "tests/online/TlsTestServer.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "tests/online/LoopbackListener.h"

namespace zorblent::test {

namespace {

// The certificate is given as both issuer and subject, as it signs itself. X509_add_ext stores a
// copy, so the extension is freed here.
void AddExtension(X509* certificate, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

// A self-signed certificate for 127.0.0.1, its own authority, in `context`; its PEM in `file`.
bool MakeCertificate(SSL_CTX* context, const std::string& file) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    bool ok = key != nullptr && certificate != nullptr;
    if (ok) {
        // Versions count from zero: 2 means X.509 v3, which extensions need.
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        // Starts a minute in the past, so a small difference between clocks doesn't make it not
        // yet valid.
        X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        X509_set_issuer_name(certificate, name);
        // Clients match an IP address against this extension, not against the common name.
        AddExtension(certificate, NID_subject_alt_name, "IP:127.0.0.1");
        AddExtension(certificate, NID_basic_constraints, "critical,CA:TRUE");
        // Signed last, because the signature covers all the fields above. X509_sign returns the
        // signature's length, hence > 0.
        ok = X509_sign(certificate, key, EVP_sha256()) > 0 && SSL_CTX_use_certificate(context, certificate) == 1 &&
             SSL_CTX_use_PrivateKey(context, key) == 1;
    }
    if (ok) {
        FILE* out = std::fopen(file.c_str(), "w");
        ok = out != nullptr && PEM_write_X509(out, certificate) == 1;
        if (out != nullptr) std::fclose(out);
    }
    // The context holds its own references to both, and freeing null does nothing.
    X509_free(certificate);
    EVP_PKEY_free(key);
    return ok;
}

}  // namespace

TlsTestServer::TlsTestServer(std::string body, const std::string& certificateFile) : m_body(std::move(body)) {
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    // Stored before the first return, so the destructor frees it after a failed start too.
    m_context = context;
    if (context == nullptr || !MakeCertificate(context, certificateFile)) return;
    m_listener = ListenOnLoopback(&m_port);
    if (m_listener < 0) return;
    m_thread = std::thread([this] { Serve(); });
}

TlsTestServer::~TlsTestServer() {
    m_stopping = true;
    // Joined first: until then Serve may still be using the listener and the context.
    if (m_thread.joinable()) m_thread.join();
    if (m_listener >= 0) ::close(m_listener);
    SSL_CTX_free(static_cast<SSL_CTX*>(m_context));
}

// One connection at a time, each read bounded by a timeout: enough for a test's few requests.
void TlsTestServer::Serve() {
    // A client that goes mid-answer makes a write fail, not end the test with SIGPIPE.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    while (!m_stopping) {
        pollfd ready{m_listener, POLLIN, 0};
        // A bare accept could block for good; waking every 20 ms lets the loop see the stop flag.
        if (::poll(&ready, 1, 20) <= 0) continue;
        const int socket = ::accept(m_listener, nullptr, nullptr);
        if (socket < 0) continue;
        // Two seconds for each read or write, so a silent client can't hold up the destructor's
        // join for long.
        timeval wait{2, 0};
        ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        SSL* ssl = SSL_new(static_cast<SSL_CTX*>(m_context));
        SSL_set_fd(ssl, socket);
        // A client that rejects the certificate fails here, gets no answer and isn't counted.
        if (SSL_accept(ssl) == 1) {
            std::string request;
            char buffer[4096];
            // The header may arrive in several pieces, so the blank line is looked for in all that
            // has come so far. A request body is not waited for.
            while (request.find("\r\n\r\n") == std::string::npos && !m_stopping) {
                const int n = SSL_read(ssl, buffer, sizeof buffer);
                if (n <= 0) break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            if (request.find("\r\n\r\n") != std::string::npos) {
                const std::string answer =
                    "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n"
                    "Content-Length: " +
                    std::to_string(m_body.size()) + "\r\n\r\n" + m_body;
                if (SSL_write(ssl, answer.data(), static_cast<int>(answer.size())) > 0) ++m_answered;
            }
            SSL_shutdown(ssl);
        }
        // SSL_set_fd leaves the socket to its caller, so it is closed separately, after the SSL
        // object has gone.
        SSL_free(ssl);
        ::close(socket);
    }
}

}  // namespace zorblent::test
