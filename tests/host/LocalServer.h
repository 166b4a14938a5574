#pragma once
// Servers on the loopback address for the network cases, each bound to a
// port the system picks and gone with its object.
//
// SilentListener: takes connections (the system completes them) and never
//   says a word, as a camera that hangs.
// HttpServer: answers each request with a stream of `body`'s bytes and then
//   drops the connection, as a camera whose link breaks, or with hold set
//   keeps it open and silent, as a camera that hangs mid-stream; at most
//   `maxConnections` are served, then it refuses.
#include <atomic>
#include <string>
#include <thread>

namespace rztest {

class SilentListener {
 public:
  SilentListener();
  ~SilentListener();
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;
  int port() const { return port_; }

 private:
  int socket_ = -1;
  int port_ = 0;
};

class HttpServer {
 public:
  HttpServer(std::string body, int maxConnections, bool hold = false);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  int port() const { return port_; }
  std::string Address(const std::string& path) const;
  int served() const { return served_; }

 private:
  void Serve();
  void Answer(int connection);

  const std::string body_;
  const int maxConnections_;
  const bool hold_;
  int socket_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> served_{0};
  std::thread thread_;
};

}  // namespace rztest
