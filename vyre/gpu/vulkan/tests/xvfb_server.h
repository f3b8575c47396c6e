// An Xvfb server of the test's own on a free display number (Xvfb picks it and
// reports it through -displayfd); DISPLAY points at it while the object lives.
#pragma once

#include <sys/types.h>

#include <string>

namespace Vyre::gputest {

class XvfbServer {
 public:
  XvfbServer();
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool running() const { return !display.empty(); }
  const std::string& displayName() const { return display; }

 private:
  pid_t pid = -1;
  std::string display;
};

}  // namespace Vyre::gputest
