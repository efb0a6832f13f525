/*
 * Opens a WebSocket over TCP or TLS, exchanges framed messages on it, and keeps the cookies that
 * the opening sends and receives. Connect starts the opening and repeated Poll calls carry it
 * through the TCP connect, the TLS handshake and the HTTP upgrade without waiting for the socket.
 * Send then frames bytes into an output buffer, and whatever the socket does not take at once
 * leaves with a later flush, usually from Poll. Receive blocks on its own thread and parses frames
 * from an input buffer, so another thread must keep polling until the connection is open. Both
 * sides meet at one mutex and two atomics, the state and the abort flag.
 */
#include "platform/net/websocket_client.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

namespace plat {
namespace {

using Clock = std::chrono::steady_clock;

// Tested after a read that did not complete the head, so a head that passes the limit but ends
// within that same read is still accepted.
constexpr std::size_t kMaxHeadBytes = 16 * 1024;
// The longest single wait for data in Receive, and so roughly how late it notices a cancel on a
// quiet connection.
constexpr int kReceiveWakeMs = 50;

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trim(std::string_view text) {
    std::size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) return {};
    std::size_t end = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(begin, end - begin + 1));
}

std::string Base64(const unsigned char* data, std::size_t size) {
    // EVP_EncodeBlock also writes a terminating zero, hence the extra byte, which the resize drops
    // again. For 16 bytes of input the buffer has 25 bytes and the text 24.
    std::string out(4 * ((size + 2) / 3) + 1, '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(size));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

// The answer a server must give to our key: the key joined with the protocol's fixed suffix,
// hashed with SHA-1 and encoded. CheckHead compares it with what the server sent.
std::string AcceptFor(const std::string& key) {
    std::string text = key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    return Base64(digest, sizeof(digest));
}

struct Address {
    bool secure = false;
    std::string host;
    int port = 0;
    std::string path = "/";
};

// Splits a URL into its parts; false means it cannot be used, and `address` may then be half
// filled. After a wss scheme, host:8443/chat?x=1 gives secure, port 8443 and the path /chat?x=1,
// with the query kept for the request line.
bool ParseAddress(const std::string& url, Address& address) {
    std::size_t colon = url.find("://");
    if (colon == std::string::npos) return false;
    std::string scheme = Lower(url.substr(0, colon));
    if (scheme == "wss" || scheme == "https") {
        address.secure = true;
        // The scheme's default port, overwritten below when the URL names one.
        address.port = 443;
    } else if (scheme == "ws" || scheme == "http") {
        address.port = 80;
    } else {
        return false;
    }
    std::string rest = url.substr(colon + 3);
    std::size_t slash = rest.find('/');
    std::string authority = rest.substr(0, slash);
    address.path = slash == std::string::npos ? "/" : rest.substr(slash);
    std::size_t portColon = authority.rfind(':');
    if (portColon != std::string::npos && authority.find(']') == std::string::npos) {
        address.host = authority.substr(0, portColon);
        try {
            address.port = std::stoi(authority.substr(portColon + 1));
        } catch (const std::exception&) {
            // stoi throws when the port text does not start with a number or the number does not
            // fit an int; the range is tested at the end.
            return false;
        }
    } else {
        address.host = authority;
    }
    if (!address.host.empty() && address.host.front() == '[')
        address.host = address.host.substr(1, address.host.size() - 2);
    return !address.host.empty() && address.port > 0 && address.port < 65536;
}

// The host and path of an address, for cookies.
void HostAndPath(const std::string& url, std::string& host, std::string& path) {
    Address address;
    // On a bad URL the outputs stay as they were, so callers set their defaults before the call.
    if (!ParseAddress(url, address)) return;
    host = Lower(address.host);
    // The query takes no part in cookie matching: /chat?x=1 becomes /chat.
    path = address.path.substr(0, address.path.find('?'));
}

// Two contexts are built once, on first use by any thread, and live as long as the process; each
// connection makes its own SSL object from one of them. The verifying one checks the server's
// chain against the system's default certificate paths. The host name is checked per connection,
// in PollOpening.
SSL_CTX* SharedTlsContext(bool verify) {
    static std::once_flag once;
    static SSL_CTX* verifying = nullptr;
    static SSL_CTX* trusting = nullptr;
    std::call_once(once, [] {
        verifying = SSL_CTX_new(TLS_client_method());
        SSL_CTX_set_default_verify_paths(verifying);
        SSL_CTX_set_verify(verifying, SSL_VERIFY_PEER, nullptr);
        SSL_CTX_set_min_proto_version(verifying, TLS1_2_VERSION);
        trusting = SSL_CTX_new(TLS_client_method());
        SSL_CTX_set_verify(trusting, SSL_VERIFY_NONE, nullptr);
        SSL_CTX_set_min_proto_version(trusting, TLS1_2_VERSION);
    });
    return verify ? verifying : trusting;
}

// What Poll has to do next, while WebSocketState is what callers see. The phases run in this
// order, with Tls skipped for plain addresses, and Done is final. Closing does not change the
// phase: it stays Open, so that Poll still flushes a queued close frame.
enum class Phase { Idle, Connecting, Tls, Upgrading, Open, Done };

}  // namespace

// Name, domain and path together identify a cookie; a second one with the same three replaces the
// first in its place. The domain is lowered because CookiesFor compares it with a lowered host.
void CookieJar::Add(Cookie cookie) {
    cookie.domain = Lower(cookie.domain);
    if (cookie.path.empty()) cookie.path = "/";
    for (Cookie& held : cookies_)
        if (held.name == cookie.name && held.domain == cookie.domain && held.path == cookie.path) {
            held = std::move(cookie);
            return;
        }
    cookies_.push_back(std::move(cookie));
}

std::vector<Cookie> CookieJar::CookiesFor(const std::string& url) const {
    std::string host, path = "/";
    HostAndPath(url, host, path);
    std::vector<Cookie> found;
    for (const Cookie& cookie : cookies_) {
        std::string domain = cookie.domain;
        if (!domain.empty() && domain.front() == '.') domain.erase(0, 1);
        // A cookie fits its own domain and the hosts below it. The test for a dot before the
        // suffix keeps names apart that merely end alike: domain a.test fits b.a.test but not
        // ba.test.
        bool hostMatches = host == domain || (host.size() > domain.size() &&
                                              host.compare(host.size() - domain.size(), domain.size(), domain) == 0 &&
                                              host[host.size() - domain.size() - 1] == '.');
        if (hostMatches && path.compare(0, cookie.path.size(), cookie.path) == 0) found.push_back(cookie);
    }
    return found;
}

// Reads one Set-Cookie value: the first part is the cookie itself, later parts are attributes, of
// which domain and path are used. "id=7; Path=/chat" stores id with value 7 for the path /chat and
// the host of `url`.
void CookieJar::SetFromHeader(const std::string& url, const std::string& field) {
    Cookie cookie;
    std::string host, path = "/";
    HostAndPath(url, host, path);
    cookie.domain = host;
    std::size_t start = 0;
    bool first = true;
    // The `<=` allows one more pass with an empty part, for an empty field or one that ends in a
    // semicolon; substr accepts a start equal to the size.
    while (start <= field.size()) {
        std::size_t end = field.find(';', start);
        std::string part = Trim(std::string_view(field).substr(start, end == std::string::npos ? end : end - start));
        std::size_t equals = part.find('=');
        std::string name = Trim(part.substr(0, equals));
        std::string value = equals == std::string::npos ? "" : Trim(part.substr(equals + 1));
        if (first) {
            // A cookie without a name is dropped whole, before Add is reached.
            if (name.empty()) return;
            cookie.name = name;
            cookie.value = value;
            first = false;
        } else if (Lower(name) == "domain" && !value.empty()) {
            cookie.domain = value;
        } else if (Lower(name) == "path" && !value.empty()) {
            cookie.path = value;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    Add(std::move(cookie));
}

// Everything about one connection, used by the thread that polls and sends and by the one inside
// Receive. `state` and `aborted` are atomic because both threads test them without holding `io`.
struct WebSocketClient::Impl {
    WebSocketClientOptions options;
    std::string url;
    Address address;
    std::atomic<WebSocketState> state{WebSocketState::None};
    std::atomic<bool> aborted{false};

    // Main thread only.
    std::atomic<Phase> phase{Phase::Idle};
    // Set once by Connect; the TCP connect, the TLS handshake and the upgrade share this one
    // limit.
    Clock::time_point openDeadline;
    Clock::time_point nextKeepAlive;
    // Kept from the request until CheckHead has verified the server's answer to it.
    std::string key;
    std::string head;
    // True after a Send that did not end its message; the next part then goes out as a
    // continuation.
    bool midMessage = false;

    // Guards the connection and the two buffers; held only for one non-blocking call at a time.
    mutable std::mutex io;
    int fd = -1;
    SSL* ssl = nullptr;
    std::vector<std::uint8_t> out;
    // Bytes before this index are already sent. Moving an index spares shifting the vector after
    // each partial write.
    std::size_t outStart = 0;
    // This total and the next only grow, and they count frame headers and the opening request too.
    // A ticket from Send is a value of this one, which Flushed compares with the other.
    std::uint64_t queuedBytes = 0;
    std::uint64_t flushedBytes = 0;
    std::string failure;
    std::string subprotocol;
    // Bytes received and not yet parsed; filled by the opening, then only by Receive.
    std::vector<std::uint8_t> in;
    std::size_t inStart = 0;

    // The receiving thread's frame state.
    std::uint64_t frameLeft = 0;
    // Whether the current frame is the last of its message; it is reported only once the frame's
    // payload is used up.
    bool frameFinal = false;
    bool frameMasked = false;
    std::uint8_t frameMask[4] = {};
    // Payload bytes of this frame already handed out, which keeps the mask in step when a frame is
    // delivered in several pieces.
    std::uint64_t frameOffset = 0;
    // Outlives a single frame, because continuation frames do not repeat the type.
    WebSocketMessageType messageType = WebSocketMessageType::Binary;

    ~Impl() {
        // SSL_free leaves a descriptor given through SSL_set_fd open, so the socket is closed
        // separately, after the SSL object that uses it.
        if (ssl) SSL_free(ssl);
        if (fd >= 0) ::close(fd);
    }

    // Ends the connection for both threads. The first reason is kept, since later errors are often
    // just results of it, and a connection already Closed is not turned into a failed one. The
    // socket is shut down but not closed: that wakes a poll in Receive while the descriptor number
    // stays valid until the destructor.
    void Fail(WebSocketState to, std::string why) {
        if (failure.empty()) failure = std::move(why);
        WebSocketState current = state.load();
        if (current != WebSocketState::Closed) state = to;
        phase = Phase::Done;
        aborted = true;
        if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
    }

    // Writes what the socket takes; false when the connection failed. Under `io`.
    bool FlushLocked() {
        while (outStart < out.size()) {
            std::size_t left = out.size() - outStart;
            long n;
            if (ssl) {
                // SSL_get_error also looks at the thread's error queue, so an old entry left there
                // could make a mere "try again" look like a failure.
                ERR_clear_error();
                // SSL_write takes an int length; pieces of at most 1 MiB fit it, and the loop
                // sends the rest.
                n = SSL_write(ssl, out.data() + outStart, static_cast<int>(std::min<std::size_t>(left, 1 << 20)));
                if (n <= 0) {
                    int error = SSL_get_error(ssl, static_cast<int>(n));
                    if (error == SSL_ERROR_WANT_WRITE || error == SSL_ERROR_WANT_READ) break;
                    Fail(WebSocketState::Aborted, "the connection broke while sending");
                    return false;
                }
            } else {
                // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise
                // SIGPIPE and by default end the process.
                n = ::send(fd, out.data() + outStart, left, MSG_NOSIGNAL);
                if (n < 0) {
                    // The socket is full for now; the bytes stay queued for the next flush.
                    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) break;
                    Fail(WebSocketState::Aborted,
                         std::string("the connection broke while sending: ") + std::strerror(errno));
                    return false;
                }
            }
            outStart += static_cast<std::size_t>(n);
            flushedBytes += static_cast<std::uint64_t>(n);
        }
        // An emptied buffer is reset at no cost. Otherwise the sent front is cut off only once it
        // passes 64 KiB, so that small partial writes do not move the remaining bytes every time.
        if (outStart == out.size()) {
            out.clear();
            outStart = 0;
        } else if (outStart > 64 * 1024) {
            out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(outStart));
            outStart = 0;
        }
        return true;
    }

    // Only appends and counts; the caller holds `io` and the bytes leave with a flush.
    void QueueRaw(const void* data, std::size_t size) {
        auto* bytes = static_cast<const std::uint8_t*>(data);
        out.insert(out.end(), bytes, bytes + size);
        queuedBytes += size;
    }

    // Frames one part into the output, masked. Under `io`.
    void QueueFrame(std::uint8_t opcode, bool final, std::span<const std::uint8_t> payload) {
        // The largest header: 2 bytes, 8 of extended length and 4 of mask.
        std::uint8_t header[14];
        std::size_t size = 0;
        header[size++] = static_cast<std::uint8_t>((final ? 0x80 : 0) | opcode);
        std::uint64_t length = payload.size();
        // Lengths take the shortest of three forms, with 0x80 marking the frame as masked. A
        // payload of 100 is 0xE4; 300 is 0xFE 0x01 0x2C; 70000 is 0xFF and eight bytes, highest
        // first.
        if (length < 126) {
            header[size++] = static_cast<std::uint8_t>(0x80 | length);
        } else if (length <= 0xFFFF) {
            header[size++] = 0x80 | 126;
            header[size++] = static_cast<std::uint8_t>(length >> 8);
            header[size++] = static_cast<std::uint8_t>(length);
        } else {
            header[size++] = 0x80 | 127;
            for (int shift = 56; shift >= 0; shift -= 8) header[size++] = static_cast<std::uint8_t>(length >> shift);
        }
        std::uint8_t mask[4];
        if (RAND_bytes(mask, sizeof(mask)) != 1) std::memset(mask, 0x5A, sizeof(mask));
        std::memcpy(header + size, mask, 4);
        size += 4;
        QueueRaw(header, size);
        // The payload is copied first and masked in the buffer, so the caller's bytes stay
        // unchanged.
        std::size_t at = out.size();
        out.insert(out.end(), payload.begin(), payload.end());
        for (std::size_t i = 0; i < payload.size(); ++i) out[at + i] ^= mask[i % 4];
        // QueueRaw has counted the header already; the payload was inserted directly and is added
        // here.
        queuedBytes += payload.size();
    }

    // Reads what is there without waiting; -1 when the connection ended. Under `io`.
    long ReadLocked(std::uint8_t* buffer, std::size_t size) {
        if (ssl) {
            ERR_clear_error();
            int n = SSL_read(ssl, buffer, static_cast<int>(size));
            if (n > 0) return n;
            int error = SSL_get_error(ssl, n);
            if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) return 0;
            return -1;
        }
        // A recv result of 0 is the peer's end of stream and becomes -1, because 0 from this
        // method means that nothing has arrived yet.
        long n = ::recv(fd, buffer, size, 0);
        if (n > 0) return n;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return 0;
        return -1;
    }

    void StartConnect() {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        std::string port = std::to_string(address.port);
        // The name lookup waits for the resolver, so Connect can hold its caller here; the steps
        // after it do not wait.
        if (::getaddrinfo(address.host.c_str(), port.c_str(), &hints, &found) != 0 || !found) {
            Fail(WebSocketState::Aborted, "cannot resolve " + address.host);
            return;
        }
        fd = ::socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, found->ai_protocol);
        if (fd < 0) {
            ::freeaddrinfo(found);
            Fail(WebSocketState::Aborted, "cannot make a socket");
            return;
        }
        // Sends small frames at once instead of holding them back to be joined with later ones.
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        int result = ::connect(fd, found->ai_addr, found->ai_addrlen);
        ::freeaddrinfo(found);
        // EINPROGRESS is the normal result on a non-blocking socket; PollOpening finds out later
        // how the connect ended.
        if (result != 0 && errno != EINPROGRESS) {
            Fail(WebSocketState::Aborted, std::string("cannot connect: ") + std::strerror(errno));
            return;
        }
        phase = Phase::Connecting;
    }

    // Queues the HTTP request that asks for the switch to WebSocket; ReadHead flushes it. Call it
    // without holding `io`, which it locks itself and which is not recursive.
    void BeginUpgrade() {
        std::uint8_t nonce[16];
        if (RAND_bytes(nonce, sizeof(nonce)) != 1) std::memset(nonce, 0x42, sizeof(nonce));
        key = Base64(nonce, sizeof(nonce));
        std::string request = "GET " + address.path + " HTTP/1.1\r\nHost: " + address.host;
        // The port is named only when it differs from the scheme's default: 8443 adds ":8443", 443
        // on a secure address adds nothing.
        if (address.port != (address.secure ? 443 : 80)) request += ":" + std::to_string(address.port);
        request +=
            "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\nSec-WebSocket-Key: " + key +
            "\r\n";
        if (!options.subprotocols.empty()) {
            request += "Sec-WebSocket-Protocol: ";
            for (std::size_t i = 0; i < options.subprotocols.size(); ++i)
                request += (i ? ", " : "") + options.subprotocols[i];
            request += "\r\n";
        }
        // The jar is never null here, as the constructor makes one when the options bring none.
        std::vector<Cookie> cookies = options.cookies->CookiesFor(url);
        if (!cookies.empty()) {
            request += "Cookie: ";
            for (std::size_t i = 0; i < cookies.size(); ++i)
                request += (i ? "; " : "") + cookies[i].name + "=" + cookies[i].value;
            request += "\r\n";
        }
        for (auto& [name, value] : options.headers.Entries()) request += name + ": " + value + "\r\n";
        request += "\r\n";
        std::lock_guard lock(io);
        QueueRaw(request.data(), request.size());
        phase = Phase::Upgrading;
    }

    // Reads the answer to the upgrade; true once it is whole.
    bool ReadHead() {
        // False means either that more must arrive or that the opening failed; after a failure
        // Fail has set the phase to Done. Text gathered so far stays in `head` for the next Poll.
        std::uint8_t buffer[4096];
        while (true) {
            long n;
            {
                std::lock_guard lock(io);
                // The request may have left only in part, and no answer comes before the server
                // has all of it.
                if (!FlushLocked()) return false;
                n = ReadLocked(buffer, sizeof(buffer));
            }
            if (n < 0) {
                Fail(WebSocketState::Aborted, "the server closed the connection during the opening");
                return false;
            }
            if (n == 0) return false;
            head.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
            std::size_t end = head.find("\r\n\r\n");
            if (end != std::string::npos) {
                std::lock_guard lock(io);
                // The server may send frames right behind its answer, in the same read. They go to
                // Receive's buffer, or the first messages would be lost.
                in.assign(head.begin() + static_cast<std::ptrdiff_t>(end + 4), head.end());
                head.resize(end);
                return true;
            }
            if (head.size() > kMaxHeadBytes) {
                Fail(WebSocketState::Aborted, "the answer to the opening is too long");
                return false;
            }
        }
    }

    // Checks the whole answer before the connection counts as open. Cookies are stored only after
    // the status and the key have passed, so a refused opening leaves the jar as it was.
    void CheckHead() {
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start < head.size()) {
            std::size_t end = head.find("\r\n", start);
            lines.push_back(head.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 2;
        }
        // rfind with position 0 tests only the start of the line, whatever reason text follows the
        // status.
        if (lines.empty() || lines[0].rfind("HTTP/1.1 101", 0) != 0) {
            Fail(WebSocketState::Aborted, "the server refused the opening: " + (lines.empty() ? "" : lines[0]));
            return;
        }
        HttpHeaders headers;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            std::size_t colon = lines[i].find(':');
            if (colon == std::string::npos) continue;
            headers.Add(Trim(lines[i].substr(0, colon)), Trim(lines[i].substr(colon + 1)));
        }
        // The upgrade name is compared without regard to case, but the accept value exactly,
        // because case carries meaning in Base64.
        if (Lower(headers.Get("Upgrade")) != "websocket" || headers.Get("Sec-WebSocket-Accept") != AcceptFor(key)) {
            Fail(WebSocketState::Aborted, "the server's answer is not a WebSocket opening");
            return;
        }
        for (auto& [name, value] : headers.Entries())
            if (Lower(name) == "set-cookie") options.cookies->SetFromHeader(url, value);
        // A server may choose none of the offered subprotocols, but not one that was not offered.
        std::string chosen = headers.Get("Sec-WebSocket-Protocol");
        if (!chosen.empty() &&
            std::find(options.subprotocols.begin(), options.subprotocols.end(), chosen) == options.subprotocols.end()) {
            Fail(WebSocketState::Aborted, "the server chose a subprotocol that was not offered");
            return;
        }
        {
            std::lock_guard lock(io);
            subprotocol = chosen;
        }
        head.clear();
        phase = Phase::Open;
        nextKeepAlive = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(options.keepAliveSeconds));
        // Set last, because it releases the wait at the top of Receive, and the input buffer and
        // subprotocol must be ready by then.
        state = WebSocketState::Open;
    }

    // Goes as far as it can without waiting for the socket. The phases are separate ifs rather
    // than an else chain, so a step that completes leads straight into the next one in the same
    // call.
    void PollOpening() {
        if (Clock::now() > openDeadline) {
            Fail(WebSocketState::Aborted, "the opening took too long");
            return;
        }
        if (phase == Phase::Connecting) {
            pollfd waiting{fd, POLLOUT, 0};
            // A timeout of 0 only asks; while the connect is still running, the next Poll asks
            // again.
            if (::poll(&waiting, 1, 0) <= 0) return;
            // A socket turns writable when its connect fails as well, so SO_ERROR has to tell the
            // two apart.
            int error = 0;
            socklen_t length = sizeof(error);
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
            if (error != 0) {
                Fail(WebSocketState::Aborted, std::string("cannot connect: ") + std::strerror(error));
                return;
            }
            if (address.secure) {
                std::lock_guard lock(io);
                ssl = SSL_new(SharedTlsContext(options.verifyCertificates));
                SSL_set_fd(ssl, fd);
                // Names the host in the handshake, so that a server with several certificates can
                // pick the right one. SSL_set1_host then makes the certificate match that name;
                // without it a valid certificate for another host would pass. Both must come
                // before SSL_connect.
                SSL_set_tlsext_host_name(ssl, address.host.c_str());
                if (options.verifyCertificates) SSL_set1_host(ssl, address.host.c_str());
                phase = Phase::Tls;
            } else {
                BeginUpgrade();
            }
        }
        if (phase == Phase::Tls) {
            int result;
            int error;
            {
                std::lock_guard lock(io);
                ERR_clear_error();
                // Repeated on each Poll until the handshake ends; wanting to read or write only
                // means that the socket has to catch up.
                result = SSL_connect(ssl);
                error = SSL_get_error(ssl, result);
            }
            if (result == 1) {
                BeginUpgrade();
            } else if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) {
                Fail(WebSocketState::Aborted, "the secure handshake failed");
                return;
            } else {
                return;
            }
        }
        if (phase == Phase::Upgrading && ReadHead()) CheckHead();
    }
};

WebSocketClient::WebSocketClient(WebSocketClientOptions options) : impl_(std::make_shared<Impl>()) {
    // A jar given by the caller is shared, not copied, so several clients can use the same
    // cookies.
    if (!options.cookies) options.cookies = std::make_shared<CookieJar>();
    impl_->options = std::move(options);
}

WebSocketClient::~WebSocketClient() {
    Abort();
}

void WebSocketClient::Connect(const std::string& url) {
    Impl& impl = *impl_;
    // The phase never returns to Idle, so each client connects once and later calls do nothing.
    if (impl.phase != Phase::Idle) return;
    impl.url = url;
    impl.state = WebSocketState::Connecting;
    impl.openDeadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(impl.options.openTimeoutSeconds));
    if (!ParseAddress(url, impl.address)) {
        impl.Fail(WebSocketState::Aborted, "not a WebSocket address: " + url);
        return;
    }
    impl.StartConnect();
    // Takes the first step at once instead of waiting for the next Poll.
    if (impl.phase != Phase::Done) impl.PollOpening();
}

void WebSocketClient::Poll() {
    Impl& impl = *impl_;
    // Abort sets only the flag and the state; the phase is brought to its end here.
    if (impl.aborted) {
        impl.phase = Phase::Done;
        return;
    }
    // `io` is not held for this call, because the opening locks it itself, step by step.
    if (impl.phase == Phase::Connecting || impl.phase == Phase::Tls || impl.phase == Phase::Upgrading) {
        impl.PollOpening();
        return;
    }
    if (impl.phase != Phase::Open) return;
    std::lock_guard lock(impl.io);
    // Pings go out only while the state is Open, so none follows a close frame; an interval of 0
    // or less turns them off.
    if (impl.options.keepAliveSeconds > 0 && Clock::now() >= impl.nextKeepAlive && impl.state == WebSocketState::Open) {
        impl.QueueFrame(0x9, true, {});
        impl.nextKeepAlive = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double>(impl.options.keepAliveSeconds));
    }
    // Sends on what earlier calls had to leave behind when the socket was full.
    impl.FlushLocked();
}

WebSocketState WebSocketClient::State() const {
    return impl_->state.load();
}

std::string WebSocketClient::FailureText() const {
    std::lock_guard lock(impl_->io);
    return impl_->failure;
}

std::string WebSocketClient::SubProtocol() const {
    std::lock_guard lock(impl_->io);
    return impl_->subprotocol;
}

WebSocketError WebSocketClient::Send(std::span<const std::uint8_t> bytes, WebSocketMessageType type, bool endOfMessage,
                                     std::uint64_t* ticket) {
    Impl& impl = *impl_;
    if (impl.state != WebSocketState::Open || impl.aborted) return WebSocketError::InvalidState;
    // The bytes given with a close are not used. This must come before the lock, as CloseOutput
    // takes it too.
    if (type == WebSocketMessageType::Close) {
        CloseOutput();
        return WebSocketError::Success;
    }
    std::lock_guard lock(impl.io);
    // 14 is the largest frame header. Testing before anything is queued means a refused part
    // leaves no half frame behind: with a limit of 1000 and 900 bytes unsent, another 100 make
    // 1014 and are refused.
    if (impl.out.size() - impl.outStart + bytes.size() + 14 > impl.options.maxBufferedSendBytes) {
        impl.failure = "the peer does not take what is sent";
        return WebSocketError::Faulted;
    }
    // Only the first part of a message carries its type. A text in three parts goes out as 0x1,
    // 0x0, 0x0, and the type given with the later parts is ignored.
    std::uint8_t opcode = impl.midMessage ? 0x0 : (type == WebSocketMessageType::Text ? 0x1 : 0x2);
    impl.QueueFrame(opcode, endOfMessage, bytes);
    impl.midMessage = !endOfMessage;
    // The total up to the end of this frame. After 500 queued bytes, a payload of 100 with its 6
    // header bytes gives ticket 606.
    if (ticket) *ticket = impl.queuedBytes;
    if (!impl.FlushLocked()) return WebSocketError::ConnectionClosedPrematurely;
    return WebSocketError::Success;
}

bool WebSocketClient::Flushed(std::uint64_t ticket) const {
    std::lock_guard lock(impl_->io);
    // True once the bytes were handed to the socket or the TLS layer, which does not mean the peer
    // has them.
    return impl_->flushedBytes >= ticket;
}

void WebSocketClient::CloseOutput(std::uint16_t code) {
    Impl& impl = *impl_;
    std::lock_guard lock(impl.io);
    WebSocketState current = impl.state;
    // Only these two states still owe the peer a close frame, so a repeated call sends nothing.
    if (current != WebSocketState::Open && current != WebSocketState::CloseReceived) return;
    // The code goes highest byte first: 1000 becomes 0x03 0xE8.
    std::uint8_t payload[2] = {static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code)};
    impl.QueueFrame(0x8, true, payload);
    impl.state = current == WebSocketState::Open ? WebSocketState::CloseSent : WebSocketState::Closed;
    impl.FlushLocked();
}

// Waits for data and returns one piece of a message, at most as long as `buffer` and never across
// two frames; the caller joins pieces until endOfMessage. Pings and pongs are dealt with inside
// and never returned. The frame state lives in Impl between calls, so only one thread may receive
// at a time.
WebSocketReceiveResult WebSocketClient::Receive(std::span<std::uint8_t> buffer, const std::atomic<bool>& cancel) {
    Impl& impl = *impl_;
    WebSocketReceiveResult result;
    auto ended = [&](WebSocketError error) {
        result.error = error;
        return result;
    };
    while (impl.state == WebSocketState::Connecting && !impl.aborted && !cancel)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::uint8_t chunk[16 * 1024];
    while (true) {
        if (impl.aborted || cancel) return ended(WebSocketError::ConnectionClosedPrematurely);
        {
            std::lock_guard lock(impl.io);
            auto available = [&] { return impl.in.size() - impl.inStart; };
            auto at = [&](std::size_t i) { return impl.in[impl.inStart + i]; };
            // A new frame: its header is read whole before anything of it is used.
            if (impl.frameLeft == 0 && available() >= 2) {
                std::uint8_t first = at(0), second = at(1);
                // The second byte decides how long the header is: 0x7E means a 16-bit length and a
                // need of 4, 0x7F a 64-bit length and a need of 10, and a mask adds 4.
                std::size_t need = 2;
                std::uint64_t length = second & 0x7F;
                if (length == 126) need += 2;
                if (length == 127) need += 8;
                bool masked = (second & 0x80) != 0;
                if (masked) need += 4;
                std::uint8_t opcode = first & 0x0F;
                bool final = (first & 0x80) != 0;
                // With the header incomplete nothing is consumed, and it is parsed again from its
                // first byte after the next read.
                if (available() >= need) {
                    if (length == 126) length = (std::uint64_t{at(2)} << 8) | at(3);
                    if (length == 127) {
                        length = 0;
                        for (int i = 0; i < 8; ++i) length = (length << 8) | at(2 + static_cast<std::size_t>(i));
                    }
                    if (masked)
                        for (int i = 0; i < 4; ++i) impl.frameMask[i] = at(need - 4 + static_cast<std::size_t>(i));
                    bool control = (opcode & 0x08) != 0;
                    // Refuses reserved bits, since the opening offers no extensions of its own,
                    // control frames that are long or split, and the undefined data opcodes 3 to
                    // 7.
                    if ((first & 0x70) != 0 || (control && (length > 125 || !final)) ||
                        (opcode != 0 && opcode != 1 && opcode != 2 && !control)) {
                        impl.Fail(WebSocketState::Aborted, "the server sent a frame that breaks the protocol");
                        return ended(WebSocketError::Faulted);
                    }
                    if (control) {
                        // A control frame is handled only when whole. Until then inStart stays at
                        // its header, and the jump leaves the scope, which releases the lock.
                        if (available() < need + length) goto readMore;
                        std::vector<std::uint8_t> payload(
                            impl.in.begin() + static_cast<std::ptrdiff_t>(impl.inStart + need),
                            impl.in.begin() + static_cast<std::ptrdiff_t>(impl.inStart + need + length));
                        if (masked)
                            for (std::size_t i = 0; i < payload.size(); ++i) payload[i] ^= impl.frameMask[i % 4];
                        impl.inStart += need + length;
                        if (opcode == 0x9) {
                            // A pong returns the ping's own payload; the loop then goes on to the
                            // next frame.
                            impl.QueueFrame(0xA, true, payload);
                            impl.FlushLocked();
                            continue;
                        }
                        if (opcode == 0xA) continue;
                        // A close: answered once, then the connection is over.
                        WebSocketState current = impl.state;
                        // In CloseSent our close has gone out already, and this frame is the
                        // peer's answer to it.
                        if (current == WebSocketState::Open) {
                            std::uint8_t code[2] = {0x03, 0xE8};
                            impl.QueueFrame(0x8, true, code);
                            impl.FlushLocked();
                        }
                        impl.state = WebSocketState::Closed;
                        if (impl.fd >= 0) ::shutdown(impl.fd, SHUT_WR);
                        result.type = WebSocketMessageType::Close;
                        result.endOfMessage = true;
                        return result;
                    }
                    impl.inStart += need;
                    impl.frameLeft = length;
                    impl.frameFinal = final;
                    impl.frameMasked = masked;
                    impl.frameOffset = 0;
                    if (opcode != 0)
                        impl.messageType = opcode == 1 ? WebSocketMessageType::Text : WebSocketMessageType::Binary;
                    // An empty frame has no payload for the block below to deliver, yet it may end
                    // a message, so it is reported here.
                    if (length == 0) {
                        result.type = impl.messageType;
                        result.endOfMessage = final;
                        return result;
                    }
                }
            }
            if (impl.frameLeft > 0 && available() > 0) {
                // With 5000 bytes left in the frame, 3000 received and room for 4096, this hands
                // out 3000 and leaves 2000 for later calls.
                std::size_t count =
                    static_cast<std::size_t>(std::min<std::uint64_t>({impl.frameLeft, available(), buffer.size()}));
                for (std::size_t i = 0; i < count; ++i) {
                    std::uint8_t byte = at(i);
                    // The mask repeats every four bytes of the frame, not of the piece: after 3
                    // bytes handed out, the next one uses frameMask[3].
                    if (impl.frameMasked) byte ^= impl.frameMask[(impl.frameOffset + i) % 4];
                    buffer[i] = byte;
                }
                impl.inStart += count;
                impl.frameLeft -= count;
                impl.frameOffset += count;
                if (impl.inStart > 64 * 1024) {
                    impl.in.erase(impl.in.begin(), impl.in.begin() + static_cast<std::ptrdiff_t>(impl.inStart));
                    impl.inStart = 0;
                }
                result.type = impl.messageType;
                result.count = count;
                result.endOfMessage = impl.frameLeft == 0 && impl.frameFinal;
                return result;
            }
        }
    readMore:
        bool pending = false;
        {
            std::lock_guard lock(impl.io);
            if (impl.inStart == impl.in.size()) {
                impl.in.clear();
                impl.inStart = 0;
            }
            // TLS may hold decrypted bytes that poll cannot see on the socket; waiting then could
            // stall although data is there.
            pending = impl.ssl && SSL_pending(impl.ssl) > 0;
        }
        if (!pending) {
            // The wait runs without `io`, so sending is not held up meanwhile; a timeout leads
            // back to the test of the cancel flag.
            pollfd waiting{impl.fd, POLLIN, 0};
            int ready = ::poll(&waiting, 1, kReceiveWakeMs);
            if (ready == 0) continue;
            if (ready < 0 && errno == EINTR) continue;
        }
        std::lock_guard lock(impl.io);
        long n = impl.ReadLocked(chunk, sizeof(chunk));
        if (n < 0) {
            impl.Fail(WebSocketState::Aborted, "the server closed the connection");
            return ended(WebSocketError::ConnectionClosedPrematurely);
        }
        impl.in.insert(impl.in.end(), chunk, chunk + n);
    }
}

// Ends the connection without a close frame, from any thread that does not hold `io`. The shutdown
// wakes a Receive waiting in poll, and the descriptor itself is closed with Impl. A connection
// that was closed properly keeps the state Closed.
void WebSocketClient::Abort() {
    Impl& impl = *impl_;
    std::lock_guard lock(impl.io);
    impl.aborted = true;
    WebSocketState current = impl.state;
    if (current != WebSocketState::Closed && current != WebSocketState::None) impl.state = WebSocketState::Aborted;
    if (impl.fd >= 0) ::shutdown(impl.fd, SHUT_RDWR);
}

}  // namespace plat
