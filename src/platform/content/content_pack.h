// ContentPack: content files that travel together in one download and arrive after start-up
// (the web page's second download). Its layout, written by tools/webcontent:
//   "SKYPACK1", a 4-byte little-endian header length, a JSON header
//   {"files": [{"path": "assets/…", "size": n}…]}, then each file's bytes in header order.
// Paths are relative to the content folder; one that could leave it is refused.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sky {

class ContentPack {
 public:
  struct File {
    std::string path;
    std::string_view bytes;  // inside the pack given to Read
  };

  // The files of `pack`, or false with `error` when it is damaged in any way.
  static bool Read(std::string_view pack, std::vector<File>& files, std::string& error);
};

}  // namespace sky
