#pragma once
// A camera that takes the connection and never answers: a loopback listener whose calls are accepted only
// when a test looks at them.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace kestrova {

class SilentCamera {
public:
    SilentCamera() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(socket_, reinterpret_cast<sockaddr*>(&address), size);
        ::listen(socket_, 4);
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~SilentCamera() {
        if (client_ >= 0) ::close(client_);
        ::close(socket_);
    }
    SilentCamera(const SilentCamera&) = delete;
    SilentCamera& operator=(const SilentCamera&) = delete;

    int Port() const { return port_; }

    // Takes the next call's connection and keeps it open; false when none came in 10 s.
    bool TakeCall() {
        pollfd waiting{socket_, POLLIN, 0};
        if (::poll(&waiting, 1, 10000) != 1) return false;
        client_ = ::accept4(socket_, nullptr, nullptr, SOCK_NONBLOCK);
        return client_ >= 0;
    }
    // Whether the caller of the call taken has closed its end, read without waiting.
    bool CallerClosed() {
        char byte;
        ssize_t got;
        while ((got = ::recv(client_, &byte, 1, MSG_DONTWAIT)) > 0) {
        }
        return got == 0;
    }

    // Whether a client is connected and still waiting for its answer. The camera's call connects from a
    // thread of its own, so its connection may still be on its way: it gets a few seconds to arrive. A
    // connection already closed is passed over: another test process, probing a port it found free, may
    // have reached this one. The client's connection is closed afterwards, which ends its call.
    bool ClientWaiting() {
        using std::chrono::steady_clock;
        const auto deadline = steady_clock::now() + std::chrono::seconds(10);
        for (auto now = steady_clock::now(); now < deadline; now = steady_clock::now()) {
            pollfd listener{socket_, POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
            if (::poll(&listener, 1, int(left.count()) + 1) != 1) return false;
            const int client = ::accept4(socket_, nullptr, nullptr, SOCK_NONBLOCK);
            if (client < 0) return false;
            char byte;
            while (::recv(client, &byte, 1, MSG_DONTWAIT) > 0) {
            }
            const bool open = ::recv(client, &byte, 1, MSG_DONTWAIT | MSG_PEEK) < 0 && errno == EAGAIN;
            ::close(client);
            if (open) return true;
        }
        return false;
    }

private:
    int socket_;
    int client_ = -1;
    int port_ = 0;
};

}  // namespace kestrova
