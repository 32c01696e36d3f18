/*
 * Walks a TrueType file in dependency order and returns either an empty string or a phrase naming
 * the fault. Run records where the tables lie, then Metrics reads the glyph count and index format
 * that Glyphs needs to find and walk each outline; CharacterMap and Kerning follow. The checks
 * share one Checker, whose table list, glyph starts, depths and extents fill up as it goes.
 * Drawable is separate: it takes a font that stb_truetype has already opened and tests one glyph.
 */
#include "platform/ui/font_file.h"

#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace sky {

namespace {

// Composite glyphs are drawn by recursion; real fonts nest two or three deep.
constexpr int kMaxCompositeDepth = 8;
// Glyph coordinates are 16-bit; a margin below the limit leaves room for the reader's rounding.
constexpr double kMaxCoordinate = 32767;

// The reach of a glyph's points in font units, as the reader holds them (16-bit values).
struct Extent {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool any = false;
  // The first point replaces the zeros, so the origin is not counted by accident: (500, 20) alone
  // gives x0 = x1 = 500.
  void Add(double x, double y) {
    x0 = any ? std::min(x0, x) : x, x1 = any ? std::max(x1, x) : x;
    y0 = any ? std::min(y0, y) : y, y1 = any ? std::max(y1, y) : y;
    any = true;
  }
};

// A table's place in the file; present tells a missing table from one of length zero.
struct Table {
  uint64_t offset = 0, length = 0;
  bool present = false;
};

// A big-endian view of bytes it does not own, so the data must outlive it.
class Reader {
 public:
  Reader(const unsigned char* data, size_t size) : data_(data), size_(size) {}

  // Subtracts instead of adding, so huge values cannot wrap: with 100 bytes, 8 bytes at 96 fail
  // because only 4 remain.
  bool Has(uint64_t at, uint64_t bytes) const { return at <= size_ && bytes <= size_ - at; }
  // These reads check nothing themselves. The caller must first have covered the range, through
  // Has or a table's checked length.
  uint32_t U8(uint64_t at) const { return data_[at]; }
  uint32_t U16(uint64_t at) const { return (uint32_t{data_[at]} << 8) | data_[at + 1]; }
  int32_t S16(uint64_t at) const { return static_cast<int16_t>(U16(at)); }
  uint32_t U32(uint64_t at) const { return (U16(at) << 16) | U16(at + 2); }

 private:
  const unsigned char* data_;
  size_t size_;
};

std::string Quoted(const char* tag) { return std::string("'") + tag + "'"; }

// Checks one font in one pass. Each step returns an empty string when it finds nothing wrong, and
// later steps rely on the fields and ranges that earlier ones established.
class Checker {
 public:
  Checker(const unsigned char* data, size_t size) : r_(data, size), size_(size) {}

  std::string Run() {
    if (size_ < 12) return "it is too short to be a font (" + std::to_string(size_) + " bytes)";
    uint32_t version = r_.U32(0);
    if (version == 0x4F54544F) return "it holds PostScript outlines; only TrueType outlines are read";
    if (version == 0x74746366) return "it is a font collection; only single fonts are read";
    if (version != 0x00010000 && version != 0x74727565) return "it is not a TrueType font";
    uint32_t count = r_.U16(4);
    // Each directory record takes 16 bytes after the 12-byte header, so 10 tables need 172 bytes.
    if (!r_.Has(12, uint64_t{count} * 16)) return "its table directory is cut short";
    for (uint32_t i = 0; i < count; ++i) {
      uint64_t at = 12 + uint64_t{i} * 16;
      for (auto& [tag, table] : tables_) {
        // The reader takes the first entry of a tag, so only that one counts.
        if (table.present || r_.U32(at) != Tag(tag)) continue;
        // Once this range has passed, later checks only need to compare positions with the table's
        // length.
        table = {r_.U32(at + 8), r_.U32(at + 12), true};
        if (!r_.Has(table.offset, table.length)) return "its " + Quoted(tag) + " table lies outside the file";
      }
    }
    // The kern table is left out because it is optional; Kerning accepts a font without it.
    for (const char* tag : {"cmap", "head", "hhea", "hmtx", "maxp", "loca", "glyf"}) {
      if (!Get(tag).present) return "it has no " + Quoted(tag) + " table";
    }
    std::string wrong = Metrics();
    if (wrong.empty()) wrong = Glyphs();
    if (wrong.empty()) wrong = CharacterMap();
    if (wrong.empty()) wrong = Kerning();
    return wrong;
  }

 private:
  // Packs four characters in file order, so "head" becomes 0x68656164 and compares directly with
  // U32. The unsigned casts prevent sign extension.
  static uint32_t Tag(const char* t) {
    return (uint32_t{static_cast<unsigned char>(t[0])} << 24) | (uint32_t{static_cast<unsigned char>(t[1])} << 16) |
           (uint32_t{static_cast<unsigned char>(t[2])} << 8) | uint32_t{static_cast<unsigned char>(t[3])};
  }
  Table& Get(const char* tag) {
    for (auto& [t, table] : tables_) {
      if (std::string_view(t) == tag) return table;
    }
    return tables_[0].second;  // not reached: every tag asked for is in the list
  }
  static std::string Short(const char* tag) { return "its " + Quoted(tag) + " table is cut short"; }

  std::string Metrics() {
    const Table& head = Get("head");
    // The length must be tested before the fixed offsets below are read; here the last one used is
    // 50.
    if (head.length < 54) return Short("head");
    uint32_t unitsPerEm = r_.U16(head.offset + 18);
    if (unitsPerEm < 16 || unitsPerEm > 16384) return "its units per em (" + std::to_string(unitsPerEm) + ") are out of range";
    locFormat_ = r_.U16(head.offset + 50);
    if (locFormat_ > 1) return "its glyph index has an unknown format";
    const Table& maxp = Get("maxp");
    if (maxp.length < 6) return Short("maxp");
    glyphs_ = r_.U16(maxp.offset + 4);
    if (glyphs_ == 0) return "it has no glyphs";
    const Table& hhea = Get("hhea");
    if (hhea.length < 36) return Short("hhea");
    // The descent is normally negative: 800 and -200 give 1000. stb_truetype divides by this
    // difference to get a scale from a pixel height, so zero must not pass.
    if (r_.S16(hhea.offset + 4) - r_.S16(hhea.offset + 6) <= 0) return "its line height is not above zero";
    uint32_t longMetrics = r_.U16(hhea.offset + 34);
    if (longMetrics == 0 || longMetrics > glyphs_) return "its count of glyph widths does not match its glyphs";
    // The first longMetrics glyphs have 4-byte entries and the rest 2-byte ones: 100 glyphs with
    // 98 long entries need 392 + 4 = 396 bytes. The test above keeps the subtraction from
    // wrapping.
    if (Get("hmtx").length < uint64_t{longMetrics} * 4 + uint64_t{glyphs_ - longMetrics} * 2) return Short("hmtx");
    return "";
  }

  std::string Glyphs() {
    const Table& loca = Get("loca");
    uint64_t entry = locFormat_ == 0 ? 2 : 4;
    // There is one entry more than there are glyphs, because a glyph ends where the next one
    // starts.
    if (loca.length < (uint64_t{glyphs_} + 1) * entry) return Short("loca");
    const uint64_t glyfLength = Get("glyf").length;
    starts_.resize(glyphs_ + 1);
    for (uint32_t g = 0; g <= glyphs_; ++g) {
      uint64_t at = loca.offset + g * entry;
      // The short format stores half the offset, so 150 means byte 300.
      starts_[g] = locFormat_ == 0 ? uint64_t{r_.U16(at)} * 2 : r_.U32(at);
      if (starts_[g] > glyfLength) return "its glyph index points outside the 'glyf' table";
      // Equal starts are allowed and mean an empty glyph. A decrease would make the unsigned end -
      // begin wrap in Glyph.
      if (g > 0 && starts_[g] < starts_[g - 1]) return "its glyph index runs backwards";
    }
    depth_.assign(glyphs_, -1);
    extents_.assign(glyphs_, Extent{});
    // Every glyph is entered at level 0, even one already walked as a part of another; the memo
    // makes that second visit cheap.
    for (uint32_t g = 0; g < glyphs_; ++g) {
      std::string wrong = Glyph(g, 0);
      if (!wrong.empty()) return wrong;
    }
    return "";
  }

  // Depth of composite nesting below glyph g, memoised; -2 marks a glyph being walked.
  std::string Glyph(uint32_t g, int level) {
    // A memoised glyph may still be too deep from here: depth 3 passes at level 0, but reached at
    // level 6 it makes 9, over the limit of 8.
    if (depth_[g] >= 0) {
      if (level + depth_[g] > kMaxCompositeDepth) return "its composite glyphs nest too deep";
      return "";
    }
    if (depth_[g] == -2) return "its composite glyph " + std::to_string(g) + " contains itself";
    const uint64_t begin = Get("glyf").offset + starts_[g], end = Get("glyf").offset + starts_[g + 1];
    // A glyph without bytes, such as a space, has no outline. Its extent stays empty, so a
    // composite using it has no corners to place.
    if (begin == end) {
      depth_[g] = 0;
      return "";
    }
    const std::string damaged = "its glyph " + std::to_string(g) + " is damaged";
    // The header is 10 bytes: the contour count and the four box values read below.
    if (end - begin < 10) return damaged;
    if (r_.S16(begin + 2) > r_.S16(begin + 6) || r_.S16(begin + 4) > r_.S16(begin + 8)) return damaged;
    int32_t contours = r_.S16(begin);
    if (contours >= 0) {
      depth_[g] = 0;
      return SimpleGlyph(begin, end, static_cast<uint32_t>(contours), extents_[g]) ? "" : damaged;
    }
    // Set before the parts are walked, so a chain of parts leading back to this glyph meets the
    // mark instead of recursing without end.
    depth_[g] = -2;
    int deepest = 0;
    uint64_t at = begin + 10;
    for (bool more = true; more;) {
      // The position never passes end, since each advance follows a check, so this subtraction
      // cannot wrap.
      if (end - at < 4) return damaged;
      uint32_t flags = r_.U16(at), part = r_.U16(at + 2);
      at += 4;
      // Parts placed by matching points are not drawn by the reader.
      if (!(flags & 2)) return "its glyph " + std::to_string(g) + " places a part by points, which is not read";
      uint64_t args = (flags & 1) ? 4 : 2;
      // The optional transform is one scale, two scales or a full 2 by 2 matrix, at 2 bytes a
      // value. The order of the tests decides when several bits are set, and the reads below use
      // the same order.
      uint64_t transform = (flags & 8) ? 2 : (flags & 64) ? 4 : (flags & 128) ? 8 : 0;
      if (end - at < args + transform) return damaged;
      // The part's placement, as the reader builds it: x' = m (a x + c y + e), y' = n (b x + d y + f).
      auto byte = [&](uint64_t i) { return static_cast<double>(static_cast<int8_t>(r_.U8(i))); };
      // Fixed point with 14 fraction bits: 16384 is 1.0 and 8192 is 0.5.
      auto unit = [&](uint64_t i) { return r_.S16(i) / 16384.0; };
      double a = 1, b = 0, c = 0, d = 1;
      const double e = (flags & 1) ? r_.S16(at) : byte(at), f = (flags & 1) ? r_.S16(at + 2) : byte(at + 1);
      at += args;
      if (flags & 8) a = d = unit(at);
      else if (flags & 64) a = unit(at), d = unit(at + 2);
      else if (flags & 128) a = unit(at), b = unit(at + 2), c = unit(at + 4), d = unit(at + 6);
      at += transform;
      if (part >= glyphs_) return damaged;
      // Tested before descending, which bounds the recursion on a glyph not yet memoised.
      if (level + 1 > kMaxCompositeDepth) return "its composite glyphs nest too deep";
      std::string wrong = Glyph(part, level + 1);
      if (!wrong.empty()) return wrong;
      // The reader stores the placed points in 16 bits; one beyond them is undefined behaviour.
      if (const Extent& p = extents_[part]; p.any) {
        // The matrix lengths scale the offset as well: with a = d = 0.5, e = 100 and x = 1000, px
        // is 0.5 * (500 + 100) = 300.
        const double m = std::sqrt(a * a + b * b), n = std::sqrt(c * c + d * d);
        // Four corners are enough, because an affine map takes its extremes over a box at the
        // corners.
        for (double x : {p.x0, p.x1}) {
          for (double y : {p.y0, p.y1}) {
            const double px = m * (a * x + c * y + e), py = n * (b * x + d * y + f);
            if (std::fabs(px) >= kMaxCoordinate || std::fabs(py) >= kMaxCoordinate)
              return "its glyph " + std::to_string(g) + " places a part beyond the coordinates a glyph can have";
            // Truncation matches storing the value as an integer. It keeps order, so the result
            // still bounds the points, and a parent composite can use it in turn.
            extents_[g].Add(std::trunc(px), std::trunc(py));
          }
        }
      }
      // A composite of simple glyphs gets depth 1; only the deepest part counts.
      deepest = std::max(deepest, depth_[part] + 1);
      more = (flags & 32) != 0;
    }
    depth_[g] = deepest;
    return "";
  }

  // Walks the outline the way the reader does: end points, instructions, flags with their
  // repeats, then the x and the y steps, all inside [begin, end).
  bool SimpleGlyph(uint64_t begin, uint64_t end, uint32_t contours, Extent& extent) const {
    if (contours == 0) return true;
    uint64_t at = begin + 10;
    // Covers the 2-byte end point of each contour and the 2-byte instruction count after them.
    if (end - at < uint64_t{contours} * 2 + 2) return false;
    std::vector<uint32_t> ends(contours);
    for (uint32_t c = 0; c < contours; ++c) {
      ends[c] = r_.U16(at + c * 2);
      // Strictly rising end points leave no contour empty and make the last one give the point
      // count: ends 3 and 7 mean 8 points in two contours.
      if (c > 0 && ends[c] <= ends[c - 1]) return false;
    }
    const uint32_t points = ends.back() + 1;
    at += uint64_t{contours} * 2;
    uint64_t instructions = r_.U16(at);
    at += 2;
    if (end - at < instructions) return false;
    at += instructions;
    std::vector<uint8_t> flags(points);
    for (uint32_t i = 0; i < points;) {
      if (at >= end) return false;
      uint8_t f = static_cast<uint8_t>(r_.U8(at++));
      uint32_t repeat = 0;
      // The next byte says how many more points share this flag, so a repeat of 3 fills 4 entries.
      // A run that goes past the last point is cut there.
      if (f & 8) {
        if (at >= end) return false;
        repeat = r_.U8(at++);
      }
      for (uint32_t k = 0; k <= repeat && i < points; ++k) flags[i++] = f;
    }
    // A contour that starts off the curve takes its next point as its start; for a contour of
    // that one point alone, the reader would take the following contour's, or step past the last.
    for (uint32_t c = 0; c < contours; ++c) {
      const bool alone = c == 0 ? ends[0] == 0 : ends[c] == ends[c - 1] + 1;
      if (alone && !(flags[ends[c]] & 1)) return false;
    }
    // Adds up what all the steps take, so one check covers the unchecked reads below. A flag of 18
    // takes 1 byte for x and 2 for y.
    uint64_t bytes = 0;
    for (uint8_t f : flags) {
      bytes += (f & 2) ? 1 : (f & 16) ? 0 : 2;
      bytes += (f & 4) ? 1 : (f & 32) ? 0 : 2;
    }
    if (end - at < bytes) return false;
    // The points, summed from their steps and kept in 16 bits as the reader does.
    std::vector<int16_t> xs(points);
    // All x steps are stored before the first y step, so the x values wait in xs until their y is
    // known.
    for (int axis = 0; axis < 2; ++axis) {
      // The second bit has two meanings. With a one-byte step it is the sign, so step 5 without it
      // moves by -5; otherwise it means the coordinate stays the same and takes no bytes.
      const uint8_t shortStep = axis == 0 ? 2 : 4, sameOrPositive = axis == 0 ? 16 : 32;
      int32_t v = 0;
      for (uint32_t i = 0; i < points; ++i) {
        const uint8_t f = flags[i];
        if (f & shortStep) {
          const int32_t step = static_cast<int32_t>(r_.U8(at++));
          v += (f & sameOrPositive) ? step : -step;
        } else if (!(f & sameOrPositive)) {
          v += r_.S16(at);
          at += 2;
        }
        const auto value = static_cast<int16_t>(v);
        // Control points off the curve count too. A quadratic curve stays within the hull of its
        // points, so the extent also bounds the curve.
        if (axis == 0) xs[i] = value;
        else extent.Add(xs[i], value);
      }
    }
    return true;
  }

  std::string CharacterMap() {
    const Table& cmap = Get("cmap");
    const std::string damaged = "its character map is damaged";
    if (cmap.length < 4) return Short("cmap");
    uint32_t records = r_.U16(cmap.offset + 2);
    if (cmap.length < 4 + uint64_t{records} * 8) return Short("cmap");
    // The reader takes the last Unicode map it meets.
    uint64_t map = 0;
    bool found = false;
    for (uint32_t i = 0; i < records; ++i) {
      uint64_t rec = cmap.offset + 4 + uint64_t{i} * 8;
      uint32_t platform = r_.U16(rec), encoding = r_.U16(rec + 2);
      if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
        map = r_.U32(rec + 4);
        found = true;
      }
    }
    if (!found) return "it has no Unicode character map";
    // The offset counts from the start of the cmap table, not from the start of the file.
    if (map == 0 || map >= cmap.length) return damaged;
    const uint64_t at = cmap.offset + map, room = cmap.length - map;
    if (room < 4) return damaged;
    // Each accepted format has its own size rule, tested against the room left in the table.
    switch (r_.U16(at)) {
      case 0:
        return room >= 6 && r_.U16(at + 2) <= room ? "" : damaged;
      case 6:
        return room >= 10 && 10 + uint64_t{r_.U16(at + 8)} * 2 <= room ? "" : damaged;
      case 12:
      case 13:
        // Groups take 12 bytes each after a 16-byte header, so 100 groups need 1216. The 64-bit
        // product keeps a huge count from wrapping.
        return room >= 16 && 16 + uint64_t{r_.U32(at + 12)} * 12 <= room ? "" : damaged;
      case 4:
        return SegmentMap(at, room) ? "" : damaged;
      default:
        return "its character map is of a kind that is not read (format " + std::to_string(r_.U16(at)) + ")";
    }
  }

  bool SegmentMap(uint64_t at, uint64_t room) const {
    if (room < 14) return false;
    uint32_t segments = r_.U16(at + 6) / 2;
    if (segments == 0 || (r_.U16(at + 6) & 1)) return false;
    // The reader's binary search trusts these three, so they must be the usual ones.
    uint32_t range = 1;
    uint32_t selector = 0;
    while (range * 2 <= segments) range *= 2, ++selector;
    // For 5 segments the largest power of two is 4, so the expected values are 8, 2 and 2.
    if (r_.U16(at + 8) != range * 2 || r_.U16(at + 10) != selector || r_.U16(at + 12) != (segments - range) * 2)
      return false;
    if (room < 16 + uint64_t{segments} * 8) return false;
    // The end codes are followed by 2 padding bytes, then the start codes and the deltas, 2 bytes
    // a segment each, and then the offsets.
    const uint64_t ends = at + 14, starts = ends + segments * 2 + 2, offsets = starts + segments * 4;
    for (uint32_t s = 0; s < segments; ++s) {
      uint32_t last = r_.U16(ends + s * 2), first = r_.U16(starts + s * 2), offset = r_.U16(offsets + s * 2);
      // The closing U+FFFF segment often points nowhere; nothing asks for U+FFFF (a noncharacter).
      if (offset == 0 || first > last || first == 0xFFFF) continue;
      // A segment's offset counts from the place where it is itself stored. Testing the last
      // character's entry covers the whole segment.
      uint64_t glyphAt = offsets + s * 2 + offset + uint64_t{last - first} * 2;
      if (glyphAt + 2 > at + room) return false;
    }
    return true;
  }

  std::string Kerning() {
    const Table& kern = Get("kern");
    if (!kern.present) return "";
    if (kern.length < 4) return Short("kern");
    if (r_.U16(kern.offset + 2) == 0) return "";
    if (kern.length < 10) return Short("kern");
    if (r_.U16(kern.offset + 8) != 1) return "";  // not horizontal pairs: the reader skips it
    // The pairs start at byte 18 and take 6 bytes each, so 10 pairs need 78 bytes.
    if (kern.length < 12 || kern.length < 18 + uint64_t{r_.U16(kern.offset + 10)} * 6) return Short("kern");
    return "";
  }

  Reader r_;
  size_t size_;
  std::array<std::pair<const char*, Table>, 8> tables_{{{"cmap", {}},
                                                        {"head", {}},
                                                        {"hhea", {}},
                                                        {"hmtx", {}},
                                                        {"maxp", {}},
                                                        {"loca", {}},
                                                        {"glyf", {}},
                                                        {"kern", {}}}};
  uint32_t locFormat_ = 0, glyphs_ = 0;
  std::vector<uint64_t> starts_;
  std::vector<int> depth_;
  std::vector<Extent> extents_;
};

}  // namespace

std::string FontFile::Check(const unsigned char* data, size_t size) {
  // Null data counts as zero bytes, so it is reported as too short and never read.
  if (!data) size = 0;
  return Checker(data, size).Run();
}

bool FontFile::Drawable(const stbtt_fontinfo& font, int glyph) {
  // Glyph 0 stands for a missing character and is refused.
  if (glyph <= 0 || glyph >= font.numGlyphs) return false;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  const bool boxed = stbtt_GetGlyphBox(&font, glyph, &x0, &y0, &x1, &y1) != 0;
  stbtt_vertex* vertices = nullptr;
  const int count = stbtt_GetGlyphShape(&font, glyph, &vertices);
  auto inside = [&](int x, int y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
  // A glyph without vertices fits even when it has no box, so a space counts as drawable.
  bool fits = count == 0 || boxed;
  for (int i = 0; fits && i < count; ++i) {
    const stbtt_vertex& v = vertices[i];
    // Only curves have a control point to test; for other vertices cx and cy are ignored.
    fits = inside(v.x, v.y) && (v.type != STBTT_vcurve || inside(v.cx, v.cy));
  }
  // The loop has no early return, so the vertices are freed on success and failure alike.
  stbtt_FreeShape(&font, vertices);
  return fits;
}

}  // namespace sky
