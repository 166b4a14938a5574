#include "tests/host/LocalServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rztest {

namespace {

// A listening socket on 127.0.0.1 and a port of the system's choice.
int Listen(int* port) {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) {
    ADD_FAILURE() << "socket: " << std::strerror(errno);
    return -1;
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(s, 8) != 0 ||
      ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ADD_FAILURE() << "listen on 127.0.0.1: " << std::strerror(errno);
    ::close(s);
    return -1;
  }
  *port = ntohs(address.sin_port);
  return s;
}

// Waits for the socket to be readable for at most `ms`.
bool Readable(int s, int ms) {
  pollfd p{s, POLLIN, 0};
  return ::poll(&p, 1, ms) == 1;
}

}  // namespace

SilentListener::SilentListener() { socket_ = Listen(&port_); }

SilentListener::~SilentListener() {
  if (socket_ >= 0) ::close(socket_);
}

HttpServer::HttpServer(std::string body, int maxConnections, bool hold)
    : body_(std::move(body)), maxConnections_(maxConnections), hold_(hold) {
  socket_ = Listen(&port_);
  if (socket_ >= 0) thread_ = std::thread([this] { Serve(); });
}

HttpServer::~HttpServer() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (socket_ >= 0) ::close(socket_);
}

std::string HttpServer::Address(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void HttpServer::Serve() {
  while (!stop_ && served_ < maxConnections_) {
    if (!Readable(socket_, 50)) continue;
    const int connection = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    ++served_;
    Answer(connection);
    ::close(connection);
  }
  // Later clients are refused rather than left waiting.
  ::close(socket_);
  socket_ = -1;
}

void HttpServer::Answer(int connection) {
  std::string request;
  char buffer[1024];
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
    if (stop_ || !Readable(connection, 2000)) return;
    const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<std::size_t>(n));
  }
  // No length: a live stream, which ends when the connection does.
  const std::string head = "HTTP/1.0 200 OK\r\nContent-Type: video/MP2T\r\nConnection: close\r\n\r\n";
  std::string reply = head + body_;
  std::size_t sent = 0;
  while (sent < reply.size() && !stop_) {
    const ssize_t n = ::send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
  while (hold_ && !stop_) {
    // Only the client's leaving ends a held connection early.
    if (Readable(connection, 50) && ::recv(connection, buffer, sizeof buffer, 0) <= 0) return;
  }
}

}  // namespace rztest
