#include "server/http_front.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

namespace server {
namespace {

using Clock = std::chrono::steady_clock;

// The routes, answered one request at a time over a stream of ours.
class Dispatcher : public httplib::Server {
  public:
    void Answer(httplib::Stream& stream, const std::function<void(httplib::Request&)>& setup) {
        bool closed = false;
        process_request(stream, true, closed, setup);
    }
};

void CloseSocket(int fd) {
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

// Where a request head ends, or npos while it has not arrived whole.
std::size_t HeadEnd(std::string_view bytes) {
    std::size_t crlf = bytes.find("\r\n\r\n");
    std::size_t lf = bytes.find("\n\n");
    return std::min(crlf == std::string_view::npos ? crlf : crlf + 4, lf == std::string_view::npos ? lf : lf + 2);
}

// The length a request head states for its body; nullopt when it states none, sends its body in chunks, whose end
// only the parser finds, or waits for a word before it sends it.
std::optional<std::size_t> StatedLength(std::string_view head) {
    std::optional<std::size_t> length;
    std::size_t start = head.find('\n');
    while (start != std::string_view::npos && start + 1 < head.size()) {
        std::size_t end = head.find('\n', start + 1);
        std::string_view line = head.substr(start + 1, end == std::string_view::npos ? end : end - start - 1);
        start = end;
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        auto named = [&](std::string_view name) {
            return colon == name.size() && std::equal(name.begin(), name.end(), line.begin(), [](char a, char b) {
                       return a == std::tolower(static_cast<unsigned char>(b));
                   });
        };
        // A client that asks to be told to go on sends its body only once the worker has answered the head.
        if (named("transfer-encoding") || named("expect")) return std::nullopt;
        if (!named("content-length")) continue;
        std::string_view digits = line.substr(colon + 1);
        digits.remove_prefix(std::min(digits.find_first_not_of(" \t"), digits.size()));
        std::size_t value = 0;
        auto [at, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc() || at == digits.data()) return std::nullopt;
        length = value;
    }
    return length;
}

// A header sent with an empty value is dropped by the parser, which would make an empty condition no condition at
// all; it is put back, empty, for the handlers to judge.
void KeepEmptyHeaders(std::string_view head, httplib::Request& request) {
    head = head.substr(0, HeadEnd(head));
    std::size_t start = head.find('\n');
    while (start != std::string_view::npos && start + 1 < head.size()) {
        std::size_t end = head.find('\n', start + 1);
        std::string_view line = head.substr(start + 1, end == std::string_view::npos ? end : end - start - 1);
        start = end;
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0) continue;
        if (line.find_first_not_of(" \t\r", colon + 1) != std::string_view::npos) continue;
        std::string name(line.substr(0, colon));
        if (!request.has_header(name)) request.set_header(name, "");
    }
}

// One accepted connection, read and written without ever blocking longer than the wait allows.
class SocketStream : public httplib::Stream {
  public:
    SocketStream(int fd, std::string head, std::chrono::milliseconds wait)
        : fd_(fd), buffer_(std::move(head)), wait_(wait) {}

    bool is_readable() const override { return offset_ < buffer_.size() || WaitFor(POLLIN); }
    bool is_writable() const override { return WaitFor(POLLOUT); }

    ssize_t read(char* ptr, std::size_t size) override {
        if (offset_ == buffer_.size()) {
            if (!WaitFor(POLLIN)) return -1;
            // Large reads (bodies) go straight to the caller; small ones (header lines) come from a buffer.
            if (size >= kChunk) return Receive(ptr, size);
            buffer_.resize(kChunk);
            ssize_t got = Receive(buffer_.data(), kChunk);
            buffer_.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
            offset_ = 0;
            if (got <= 0) return got;
        }
        std::size_t count = std::min(size, buffer_.size() - offset_);
        std::memcpy(ptr, buffer_.data() + offset_, count);
        offset_ += count;
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char* ptr, std::size_t size) override {
        if (!WaitFor(POLLOUT)) return -1;
        ssize_t sent;
        do {
            sent = ::send(fd_, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        } while (sent < 0 && errno == EINTR);
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
        return sent;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { Address(false, ip, port); }
    socket_t socket() const override { return fd_; }

  private:
    static constexpr std::size_t kChunk = 4096;

    bool WaitFor(short events) const {
        pollfd entry{fd_, events, 0};
        int ready;
        do {
            ready = ::poll(&entry, 1, static_cast<int>(wait_.count()));
        } while (ready < 0 && errno == EINTR);
        return ready > 0 && (entry.revents & (events | POLLHUP | POLLERR)) != 0;
    }

    ssize_t Receive(char* ptr, std::size_t size) {
        ssize_t got;
        do {
            got = ::recv(fd_, ptr, size, MSG_DONTWAIT);
        } while (got < 0 && errno == EINTR);
        return got;
    }

    void Address(bool remote, std::string& ip, int& port) const {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        auto* raw = reinterpret_cast<sockaddr*>(&address);
        if ((remote ? ::getpeername(fd_, raw, &length) : ::getsockname(fd_, raw, &length)) != 0) return;
        char host[NI_MAXHOST], service[NI_MAXSERV];
        if (::getnameinfo(raw, length, host, sizeof host, service, sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) !=
            0)
            return;
        ip = host;
        port = std::atoi(service);
    }

    int fd_;
    std::string buffer_;
    std::size_t offset_ = 0;
    std::chrono::milliseconds wait_;
};

}  // namespace

struct HttpFront::State {
    explicit State(FrontSettings settings) : settings(settings) {}

    // A connection whose request is still coming.
    struct Waiting {
        int fd;
        Clock::time_point deadline;
        std::string bytes;
        // Once the head is in: the length of the whole request, and the part of the buffer budget it holds.
        std::size_t whole = std::string::npos;
        std::size_t reserved = 0;
    };
    // A connection whose request has come, for a worker: whole, or at least its head.
    struct Ready {
        int fd;
        std::string bytes;
    };

    FrontSettings settings;
    Dispatcher routes;
    int listenFd = -1;
    int wake[2] = {-1, -1};
    std::atomic<bool> running{false};
    std::atomic<bool> stopping{false};
    // Connections accepted and not yet closed: waiting, ready or being answered.
    std::atomic<std::size_t> open{0};
    // Bytes set aside for the bodies of waiting requests (the waiting room's thread alone uses it).
    std::size_t buffered = 0;

    std::mutex mutex;
    std::condition_variable readyChanged;
    std::deque<Ready> ready;
    std::vector<std::thread> workers;

    void Wake() {
        char byte = 0;
        [[maybe_unused]] ssize_t written = ::write(wake[1], &byte, 1);
    }

    void Work() {
        for (;;) {
            Ready next;
            {
                std::unique_lock lock(mutex);
                readyChanged.wait(lock, [this] { return stopping || !ready.empty(); });
                if (ready.empty()) return;
                next = std::move(ready.front());
                ready.pop_front();
            }
            {
                std::string head = next.bytes.substr(0, HeadEnd(next.bytes));
                SocketStream stream(next.fd, std::move(next.bytes), settings.ioWait);
                routes.Answer(stream, [&head](httplib::Request& request) { KeepEmptyHeaders(head, request); });
            }
            CloseSocket(next.fd);
            // The acceptor stops taking connections while it holds as many as it may; tell it one has gone.
            if (open.fetch_sub(1) >= settings.maxConnections) Wake();
        }
    }

    void Dispatch(Waiting&& waiting) {
        buffered -= waiting.reserved;
        {
            std::lock_guard lock(mutex);
            ready.push_back({waiting.fd, std::move(waiting.bytes)});
        }
        readyChanged.notify_one();
    }

    void Drop(const Waiting& waiting) {
        buffered -= waiting.reserved;
        Drop(waiting.fd);
    }

    void Drop(int fd) {
        CloseSocket(fd);
        open.fetch_sub(1);
    }

    // Reads what has come of a waiting request; false once its connection has left the waiting room. A request
    // goes to a worker once it is whole. One whose length is not stated, or that would take more than the budget
    // of buffered bodies, goes once its head is in, and the worker reads the rest.
    bool Receive(Waiting& waiting) {
        char chunk[16 * 1024];
        for (;;) {
            ssize_t got = ::recv(waiting.fd, chunk, sizeof chunk, MSG_DONTWAIT);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
            if (got <= 0) {
                Drop(waiting);
                return false;
            }
            waiting.bytes.append(chunk, static_cast<std::size_t>(got));
            if (waiting.whole == std::string::npos) {
                std::size_t headEnd = HeadEnd(waiting.bytes);
                if (headEnd == std::string::npos) {
                    if (waiting.bytes.size() < settings.maxHeadBytes) continue;
                    Dispatch(std::move(waiting));
                    return false;
                }
                std::optional<std::size_t> length = StatedLength(std::string_view(waiting.bytes).substr(0, headEnd));
                if (!length || *length > settings.maxBodyBytes || buffered + *length > settings.maxBufferedBytes) {
                    Dispatch(std::move(waiting));
                    return false;
                }
                waiting.whole = headEnd + *length;
                waiting.reserved = *length;
                buffered += *length;
                waiting.deadline = Clock::now() + settings.bodyWait;
            }
            if (waiting.bytes.size() >= waiting.whole) {
                Dispatch(std::move(waiting));
                return false;
            }
        }
    }

    // The waiting room: one poll over the listening socket and every connection whose request is still coming.
    void Serve() {
        std::vector<Waiting> waiting;
        std::vector<pollfd> polled;
        for (;;) {
            Clock::time_point now = Clock::now();
            bool accepting = open < settings.maxConnections || !waiting.empty();
            polled.assign({{wake[0], POLLIN, 0}, {accepting ? listenFd : -1, POLLIN, 0}});
            Clock::time_point next = Clock::time_point::max();
            for (const Waiting& w : waiting) {
                polled.push_back({w.fd, POLLIN, 0});
                next = std::min(next, w.deadline);
            }
            int timeout = -1;
            if (next != Clock::time_point::max())
                timeout = static_cast<int>(
                    std::max<std::int64_t>(0, std::chrono::ceil<std::chrono::milliseconds>(next - now).count()));
            if (::poll(polled.data(), polled.size(), timeout) < 0 && errno != EINTR) break;
            if (polled[0].revents != 0) {
                char drained[64];
                while (::read(wake[0], drained, sizeof drained) == static_cast<ssize_t>(sizeof drained)) {
                }
            }
            if (stopping) break;

            now = Clock::now();
            std::vector<Waiting> still;
            still.reserve(waiting.size());
            for (std::size_t i = 0; i < waiting.size(); ++i) {
                Waiting& w = waiting[i];
                if (polled[i + 2].revents != 0 && !Receive(w)) continue;
                if (w.deadline <= now) {
                    Drop(w);
                    continue;
                }
                still.push_back(std::move(w));
            }
            waiting.swap(still);

            if (polled[1].revents != 0) Accept(waiting);
        }
        for (const Waiting& w : waiting) Drop(w);
    }

    void Accept(std::vector<Waiting>& waiting) {
        for (;;) {
            if (open >= settings.maxConnections) {
                if (waiting.empty()) return;
                // The one that has waited longest without a whole request gives way.
                Drop(waiting.front());
                waiting.erase(waiting.begin());
            }
            int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                if (errno == EINTR || errno == ECONNABORTED) continue;
                return;  // none left, or out of descriptors until some close
            }
            ++open;
            waiting.push_back({fd, Clock::now() + settings.headWait, {}});
        }
    }
};

HttpFront::HttpFront(FrontSettings settings) : state_(std::make_unique<State>(settings)) {
    if (::pipe2(state_->wake, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot make a wake-up pipe");
}

HttpFront::~HttpFront() {
    Stop();
    for (int fd : {state_->listenFd, state_->wake[0], state_->wake[1]})
        if (fd >= 0) ::close(fd);
}

httplib::Server& HttpFront::Routes() {
    return state_->routes;
}

int HttpFront::Bind(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return -1;
    int fd = -1;
    for (addrinfo* at = found; at && fd < 0; at = at->ai_next) {
        fd = ::socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, at->ai_protocol);
        if (fd < 0) continue;
        int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd, at->ai_addr, at->ai_addrlen) != 0 || ::listen(fd, state_->settings.backlog) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    if (fd < 0) return -1;
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    int bound = address.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port)
                                              : ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
    if (state_->listenFd >= 0) ::close(state_->listenFd);
    state_->listenFd = fd;
    return bound;
}

void HttpFront::Serve() {
    State& state = *state_;
    if (state.listenFd < 0 || state.stopping) return;
    for (int i = 0; i < state.settings.workers; ++i) state.workers.emplace_back([&state] { state.Work(); });
    state.running = true;
    state.Serve();
    {
        std::lock_guard lock(state.mutex);
        state.stopping = true;
    }
    state.readyChanged.notify_all();
    for (std::thread& worker : state.workers) worker.join();
    state.workers.clear();
    for (const State::Ready& left : state.ready) state.Drop(left.fd);
    state.ready.clear();
    state.running = false;
}

bool HttpFront::IsRunning() const {
    return state_->running;
}

void HttpFront::Stop() {
    state_->stopping = true;
    state_->Wake();
}

}  // namespace server
