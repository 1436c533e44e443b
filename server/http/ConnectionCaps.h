#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tbserver {

// Counts open connections overall and per peer address, so that one peer (or a crowd) cannot take every socket.
class ConnectionCaps {
public:
    // A counted connection; the count drops when it is destroyed.
    class Slot {
    public:
        Slot() = default;
        Slot(ConnectionCaps* caps, std::string address) : caps_(caps), address_(std::move(address)) {}
        Slot(Slot&& other) noexcept : caps_(other.caps_), address_(std::move(other.address_)) { other.caps_ = nullptr; }
        Slot& operator=(Slot&&) = delete;
        Slot(const Slot&) = delete;
        ~Slot() {
            if (caps_) caps_->Release(address_);
        }
        explicit operator bool() const { return caps_ != nullptr; }

    private:
        ConnectionCaps* caps_ = nullptr;
        std::string address_;
    };

    ConnectionCaps(size_t total, size_t perAddress) : total_(total), perAddress_(perAddress) {}

    // An empty slot when either cap is reached.
    Slot TryTake(const std::string& address);

private:
    void Release(const std::string& address);

    size_t total_;
    size_t perAddress_;
    std::mutex mutex_;
    size_t open_ = 0;
    std::unordered_map<std::string, size_t> byAddress_;
};

}  // namespace tbserver
