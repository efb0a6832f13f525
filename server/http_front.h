// The stand-in server's connections: it listens, waits for each request to arrive and hands it to a worker.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace server {

struct FrontSettings {
    // Connections the system may hold for us before we accept them: room for a crowd of players arriving at once.
    int backlog = 1024;
    // Threads that answer requests. A worker takes a connection only once its request has arrived whole (at the
    // least its head, for a body whose length is not stated or that the budget below cannot hold).
    int workers = 16;
    // How long a connection may take to send its request head. A game whose frame ran long on a busy machine may
    // connect and write a moment later, so the wait is long; waiting costs no worker.
    std::chrono::milliseconds headWait{10000};
    // How long a request may take to send its body once its head is in; waiting costs no worker either.
    std::chrono::milliseconds bodyWait{60000};
    // The longest a worker waits for one read or one write of a request it answers.
    std::chrono::milliseconds ioWait{5000};
    // Connections held at once, waiting or answered. A new one beyond this closes the one that has waited longest
    // without sending a whole request, so idle connections can never lock the players out.
    std::size_t maxConnections = 2000;
    // A request head longer than this is not waited for any further; the worker then refuses it.
    std::size_t maxHeadBytes = 16 * 1024;
    // The largest body waited for before a worker takes the request, and the most bytes all waiting bodies may
    // hold at once.
    std::size_t maxBodyBytes = std::size_t{4} * 1024 * 1024;
    std::size_t maxBufferedBytes = std::size_t{256} * 1024 * 1024;
};

// Serves the routes of an httplib server without its own connection handling, whose workers each sit on a
// connection until its request comes. Here one thread waits on every connection at once and a worker is given a
// connection only once its request is in: a worker is busy only while it runs a handler and writes an answer, each
// write bounded by `ioWait`. Each connection carries one exchange and closes.
class HttpFront {
  public:
    explicit HttpFront(FrontSettings settings = {});
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // Where the routes, handlers and limits are set.
    httplib::Server& Routes();

    // Listens on `host`; port 0 picks a free one. Gives the port, or -1.
    int Bind(const std::string& host, int port);
    // Accepts and answers until Stop; blocks.
    void Serve();
    bool IsRunning() const;
    // Closes the waiting connections at once, lets the answers under way finish and ends Serve.
    void Stop();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace server
