// skyhop-artgen: draws every picture and synthesises every sound of the game.
//   skyhop-artgen <outdir> [--font FILE] [--sheet FILE [--only PREFIX] [--cell N] [--columns N] [--enlarge]]
//   skyhop-artgen --montage FILE [--cell HEIGHT] [--columns N] LABEL=PNG ...   (no assets written)
// Output is deterministic, so regenerating leaves unchanged files byte-identical.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "asset_writer.h"
#include "contact_sheet.h"
#include "font_outlines.h"
#include "character_art.h"
#include "platform_art.h"
#include "world_art.h"
#include "background_art.h"
#include "icon_art.h"
#include "ui_art.h"
#include "feel_art.h"
#include "sound_effects.h"
#include "music_track.h"

#ifndef SKYHOP_ARTGEN_FONT
// The build can define this macro to set the default lettering font; --font replaces it at run
// time.
#define SKYHOP_ARTGEN_FONT ""
#endif

// Returns 2 for input it cannot work with (no pictures named, unreadable font) and 1 when
// something failed along the way. An unreadable picture does not stop the run: the page is still
// written, and the missing names only change the exit status.
static int MakeMontage(const std::string& file, const std::string& font, const std::vector<artgen::ContactSheet::Shot>& shots,
                       int columns, int height) {
  artgen::FontOutlines lettering;
  if (shots.empty()) {
    std::fprintf(stderr, "--montage needs LABEL=PNG arguments\n");
    return 2;
  }
  if (!lettering.Load(font)) {
    std::fprintf(stderr, "cannot read the lettering font '%s'\n", font.c_str());
    return 2;
  }
  std::vector<std::string> missing;
  artgen::Canvas page = artgen::ContactSheet::Montage(shots, lettering, columns, height, missing);
  for (const auto& m : missing) std::fprintf(stderr, "cannot read %s\n", m.c_str());
  if (!page.WritePng(file)) {
    std::fprintf(stderr, "could not write %s\n", file.c_str());
    return 1;
  }
  return missing.empty() ? 0 : 1;
}

int main(int argc, char** argv) {
  std::string outdir, font = SKYHOP_ARTGEN_FONT, sheet, only;
  int cell = 160, columns = 8;
  bool enlarge = false;
  std::string montage;
  std::vector<artgen::ContactSheet::Shot> shots;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the following argument as this option's value and moves i past it, so the loop does
    // not read it again. At the end of the command line it gives an empty string.
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
    if (a == "--font") {
      font = next();
    } else if (a == "--sheet") {
      sheet = next();
    } else if (a == "--only") {
      only = next();
    } else if (a == "--cell") {
      // atoi gives 0 for a missing value or plain text, so the lower bound also catches those:
      // "--cell abc" ends up as 32.
      cell = std::max(32, std::atoi(next().c_str()));
    } else if (a == "--columns") {
      columns = std::max(1, std::atoi(next().c_str()));
    } else if (a == "--montage") {
      montage = next();
    } else if (!montage.empty() && a.find('=') != std::string::npos) {
      // Labelled pictures are recognised only after --montage has been read. The split is at the
      // first '=', so a=b=c.png means label a and path b=c.png.
      shots.push_back({a.substr(0, a.find('=')), a.substr(a.find('=') + 1)});
    } else if (a == "--enlarge") {
      enlarge = true;
    } else if (!a.empty() && a[0] != '-' && outdir.empty()) {
      // The first bare word is the output directory; a second one falls through to the error
      // below.
      outdir = a;
    } else {
      std::fprintf(stderr, "unknown argument: %s\n", a.c_str());
      return 2;
    }
  }
  // Montage mode needs no output directory, so it branches off before that check. The cell size
  // serves as its picture height.
  if (!montage.empty()) return MakeMontage(montage, font, shots, columns, cell);
  if (outdir.empty()) {
    std::fprintf(stderr, "usage: skyhop-artgen <outdir> [--font FILE] [--sheet FILE [--only PREFIX] [--cell N] [--columns N] [--enlarge]]\n");
    return 2;
  }
  artgen::FontOutlines lettering;
  // Loaded before any drawing, so an unreadable font ends the run before the first asset is made.
  if (!lettering.Load(font)) {
    std::fprintf(stderr, "cannot read the lettering font '%s' (use --font)\n", font.c_str());
    return 1;
  }
  artgen::AssetWriter out(outdir);
  artgen::CharacterArt::WriteAll(out);
  artgen::PlatformArt::WriteAll(out);
  artgen::WorldArt::WriteAll(out);
  artgen::BackgroundArt::WriteAll(out);
  artgen::IconArt::WriteAll(out);
  artgen::UiArt::WriteAll(out, lettering);
  artgen::FeelArt::WriteAll(out);
  artgen::SoundEffects::WriteAll(out);
  artgen::MusicTrack::WriteAll(out);

  if (!sheet.empty()) {
    // The sheet is made from the writer, so it has to come after all the WriteAll calls.
    artgen::Canvas page = artgen::ContactSheet::Make(out, lettering, only, cell, columns, enlarge);
    if (!page.WritePng(sheet)) std::fprintf(stderr, "could not write %s\n", sheet.c_str());
  }
  for (const auto& f : out.failures()) std::fprintf(stderr, "could not write %s\n", f.c_str());
  return out.failures().empty() ? 0 : 1;
}
