/*
 * Saves pictures and sounds below the root, creating folders on demand; errors are not returned to
 * the caller but gathered as text in failures_.
 */
#include "asset_writer.h"

#include <filesystem>

#include "wav_file.h"

namespace artgen {

bool AssetWriter::MakeFolder(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) failures_.push_back(path + ": " + ec.message());
  return !ec;
}

void AssetWriter::Picture(const std::string& group, const std::string& stem, const Canvas& canvas) {
  std::string folder = root_ + "/pictures/" + group;
  if (!MakeFolder(folder)) return;
  if (!canvas.WritePng(folder + "/" + stem + ".png")) failures_.push_back(folder + "/" + stem + ".png");
  // The canvas is kept even when its PNG could not be written, but not when the folder failed.
  pictures_.push_back({stem, canvas});
}

void AssetWriter::Sound(const std::string& stem, const std::vector<float>& samples, int rate) {
  std::string folder = root_ + "/sounds";
  if (!MakeFolder(folder)) return;
  std::string path = folder + "/" + stem + ".wav";
  if (!WavFile::WriteMono16(path, samples, rate)) failures_.push_back(path);
}

}  // namespace artgen
