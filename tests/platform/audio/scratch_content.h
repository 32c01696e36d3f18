// ScratchContent: a content folder written by a test into a fresh temporary folder (removed
// afterwards), for cases that need files the repository should not carry — generated sounds,
// placeholder pictures, deliberately damaged data.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace sky::test {

class ScratchContent {
 public:
  ScratchContent() {
    std::string pattern = (std::filesystem::temp_directory_path() / "skyhop-scratch-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
  }
  ~ScratchContent() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  ScratchContent(const ScratchContent&) = delete;
  ScratchContent& operator=(const ScratchContent&) = delete;

  // Writes `bytes` to a path relative to the root, making folders as needed.
  void Write(const std::string& relative, const std::string& bytes) const {
    std::filesystem::path file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // A one-scene catalog whose scene "Stage" holds these objects (a JSON list).
  void WriteStage(const std::string& objectsJson) const {
    Write("scenes/index.json", R"({"scenes": [{"name": "Stage", "file": "stage.json"}]})");
    Write("scenes/stage.json", "{\"objects\": " + objectsJson + "}");
  }
  std::string root() const { return root_.string(); }

 private:
  std::filesystem::path root_;
};

}  // namespace sky::test
