#pragma once

#include <arpa/inet.h>
#include <atomic>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace platform_test {

// An HTTP server on 127.0.0.1 with an ephemeral port, serving canned raw responses from one thread of its own.
// A path routed to Slow() is accepted and never answered; unknown paths get a 404.
class LoopbackHttpServer {
public:
    /// The raw reply that keeps a connection open without an answer.
    static std::string Slow() { return "\x01slow"; }

    /// A complete response with a body, its length and a content type.
    static std::string Response(const std::string& status, const std::string& body,
                                const std::string& contentType = "text/plain", const std::string& extraHeaders = {}) {
        return "HTTP/1.1 " + status + "\r\nContent-Type: " + contentType +
               "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n" + extraHeaders +
               "\r\n" + body;
    }

    LoopbackHttpServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            listen(listener_, 32) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            return;
        }
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }

    ~LoopbackHttpServer() {
        stop_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
        for (const int fd : held_) {
            close(fd);
        }
        if (listener_ >= 0) {
            close(listener_);
        }
    }

    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    /// Answers path with the raw reply from now on.
    void Route(const std::string& path, std::string reply) {
        const std::lock_guard lock(mutex_);
        routes_[path] = std::move(reply);
    }
    /// The address of path on this server.
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    /// True when the server listens.
    bool Ok() const { return port_ != 0; }
    /// Paths asked for so far, in order.
    std::vector<std::string> Requested() const {
        const std::lock_guard lock(mutex_);
        return requested_;
    }

private:
    void Serve() {
        while (!stop_) {
            pollfd waiting{listener_, POLLIN, 0};
            if (poll(&waiting, 1, 20) <= 0) {
                continue;
            }
            const int client = accept(listener_, nullptr, nullptr);
            if (client < 0) {
                continue;
            }
            const std::string path = ReadPath(client);
            std::string reply;
            {
                const std::lock_guard lock(mutex_);
                requested_.push_back(path);
                const auto route = routes_.find(path);
                reply = route != routes_.end() ? route->second : Response("404 Not Found", "");
            }
            if (reply == Slow()) {
                held_.push_back(client);
                continue;
            }
            send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            close(client);
        }
    }

    static std::string ReadPath(int client) {
        std::string request;
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
            pollfd readable{client, POLLIN, 0};
            if (poll(&readable, 1, 1000) <= 0) {
                break;
            }
            const ssize_t count = recv(client, buffer, sizeof buffer, 0);
            if (count <= 0) {
                break;
            }
            request.append(buffer, static_cast<size_t>(count));
        }
        const size_t start = request.find(' ');
        const size_t end = request.find(' ', start + 1);
        return start == std::string::npos || end == std::string::npos ? "" : request.substr(start + 1, end - start - 1);
    }

    int listener_ = -1;
    uint16_t port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> routes_;
    std::vector<std::string> requested_;
    std::vector<int> held_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace platform_test
