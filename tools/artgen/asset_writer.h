// AssetWriter: files generated pictures and sounds under the output folder and keeps the
// pictures for the review sheet.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

namespace artgen {

class AssetWriter {
 public:
  explicit AssetWriter(std::string root) : root_(std::move(root)) {}

  // pictures/<group>/<stem>.png
  void Picture(const std::string& group, const std::string& stem, const Canvas& canvas);
  // sounds/<stem>.wav, 16-bit mono
  void Sound(const std::string& stem, const std::vector<float>& samples, int rate);

  struct Entry {
    std::string stem;
    Canvas canvas;
  };
  const std::vector<Entry>& pictures() const { return pictures_; }
  const std::vector<std::string>& failures() const { return failures_; }
  const std::string& root() const { return root_; }

 private:
  bool MakeFolder(const std::string& path);

  std::string root_;
  std::vector<Entry> pictures_;
  std::vector<std::string> failures_;
};

}  // namespace artgen
