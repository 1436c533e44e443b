#pragma once

#include <chrono>
#include <string>

namespace servertest {

// A raw TCP connection to a loopback port, for peers that misbehave as no HTTP library would: half-sent heads,
// endless bodies, silence. Any 127.0.0.N may be the source, so that many peers can come from distinct addresses.
class LoopbackSocket {
public:
    explicit LoopbackSocket(int port, const std::string& source = "127.0.0.1");
    ~LoopbackSocket();
    LoopbackSocket(LoopbackSocket&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    LoopbackSocket& operator=(LoopbackSocket&&) = delete;
    LoopbackSocket(const LoopbackSocket&) = delete;

    bool Connected() const { return fd_ >= 0; }
    // False once the peer no longer takes bytes (closed or reset) or a send waited longer than `wait`.
    bool Send(const std::string& bytes, std::chrono::milliseconds wait = std::chrono::milliseconds(2000));
    // What arrives within `wait` (at most one read); "" when nothing does or the peer closed.
    std::string Receive(std::chrono::milliseconds wait);
    // True when the peer has closed (or reset) the connection within `wait`.
    bool ClosedByPeer(std::chrono::milliseconds wait);
    // Bytes already waiting to be read, without waiting; "" when none.
    std::string Pending();

private:
    int fd_ = -1;
};

}  // namespace servertest
