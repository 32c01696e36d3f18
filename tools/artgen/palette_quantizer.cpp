/*
 * Reduces a picture to a short palette and one index per pixel. Quantize first counts the distinct
 * colours; if they already fit they become the palette, otherwise median cut finds starting
 * centres and k-means moves them. The centres are then snapped at the two ends of the alpha range,
 * converted to straight alpha and used to index the pixels. Clustering and matching work on
 * premultiplied values, and only the palette bytes are converted back.
 */
#include "palette_quantizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace artgen {

namespace {

// Colours are compared premultiplied, so every fully transparent pixel is the same colour and
// faint pixels do not spend palette entries on differences nobody can see.
struct Colour {
  // Red, green and blue are already multiplied by alpha; the fourth value is alpha itself, also
  // from 0 to 255. The weight is the number of pixels with this colour.
  float v[4];
  double weight;
};

float Dist(const float* a, const float* b) {
  float d = 0;
  for (int k = 0; k < 4; ++k) {
    float e = a[k] - b[k];
    d += e * e;
  }
  return d;
}

// A half-open range in the colour list. Splitting sorts only inside the range, so the other boxes
// stay valid.
struct BoxRange {
  size_t begin, end;
};

}  // namespace

// Expects straight-alpha RGBA, four bytes per pixel. Indices are single bytes, so maxColors must
// not exceed 256.
PaletteQuantizer::Result PaletteQuantizer::Quantize(const std::vector<uint8_t>& rgba, int maxColors) {
  size_t n = rgba.size() / 4;
  auto premul = [&](size_t i, float* out) {
    float a = rgba[i * 4 + 3] / 255.0f;
    out[0] = rgba[i * 4] * a, out[1] = rgba[i * 4 + 1] * a, out[2] = rgba[i * 4 + 2] * a, out[3] = static_cast<float>(rgba[i * 4 + 3]);
  };
  auto key = [&](size_t i) -> uint32_t {
    // Any fully transparent pixel shares key 0 whatever its hidden colour. No visible pixel can
    // collide with it, because its alpha fills the top byte.
    if (rgba[i * 4 + 3] == 0) return 0;
    return static_cast<uint32_t>(rgba[i * 4]) | rgba[i * 4 + 1] << 8 | rgba[i * 4 + 2] << 16 | static_cast<uint32_t>(rgba[i * 4 + 3]) << 24;
  };
  std::unordered_map<uint32_t, size_t> slot;
  std::vector<Colour> colours;
  std::vector<uint32_t> pixelKey(n);
  for (size_t i = 0; i < n; ++i) {
    uint32_t k = key(i);
    pixelKey[i] = k;
    auto it = slot.find(k);
    if (it == slot.end()) {
      Colour c;
      premul(i, c.v);
      c.weight = 1;
      slot.emplace(k, colours.size());
      colours.push_back(c);
    } else {
      colours[it->second].weight += 1;
    }
  }

  std::vector<std::array<float, 4>> centres;
  if (static_cast<int>(colours.size()) <= maxColors) {
    for (auto& c : colours) centres.push_back({c.v[0], c.v[1], c.v[2], c.v[3]});
  } else {
    // Median cut: split the box with the largest weighted spread until there are enough.
    std::vector<BoxRange> boxes{{0, colours.size()}};
    auto spread = [&](const BoxRange& b, int& axis) {
      double best = -1;
      for (int k = 0; k < 4; ++k) {
        double sum = 0, sum2 = 0, w = 0;
        for (size_t i = b.begin; i < b.end; ++i) {
          double x = colours[i].v[k];
          sum += x * colours[i].weight, sum2 += x * x * colours[i].weight, w += colours[i].weight;
        }
        // This is the weighted sum of squared deviations, not divided by the weight, so boxes with
        // many pixels are split first. Values 0 and 10 seen once each give 50; seen three times
        // each they give 150.
        double var = w > 0 ? (sum2 - sum * sum / w) : 0;
        if (var > best) best = var, axis = k;
      }
      return best;
    };
    while (static_cast<int>(boxes.size()) < maxColors) {
      int pick = -1, axis = 0;
      double best = 0;
      for (size_t b = 0; b < boxes.size(); ++b) {
        if (boxes[b].end - boxes[b].begin < 2) continue;
        int ax = 0;
        double s = spread(boxes[b], ax);
        if (s > best) best = s, pick = static_cast<int>(b), axis = ax;
      }
      // Each remaining box holds a single colour or has no spread, so more splits would gain
      // nothing.
      if (pick < 0) break;
      BoxRange b = boxes[pick];
      std::sort(colours.begin() + b.begin, colours.begin() + b.end, [axis](const Colour& x, const Colour& y) { return x.v[axis] < y.v[axis]; });
      double total = 0;
      for (size_t i = b.begin; i < b.end; ++i) total += colours[i].weight;
      double acc = 0;
      size_t mid = b.begin + 1;
      // Walks to the colour where half the pixels are reached. Stopping before the last one keeps
      // the right half non-empty: weights 1, 1, 6 split into {1, 1} and {6}.
      for (size_t i = b.begin; i < b.end - 1; ++i) {
        acc += colours[i].weight;
        mid = i + 1;
        if (acc >= total / 2) break;
      }
      boxes[pick] = {b.begin, mid};
      boxes.push_back({mid, b.end});
    }
    for (const auto& b : boxes) {
      std::array<float, 4> c{0, 0, 0, 0};
      double w = 0;
      for (size_t i = b.begin; i < b.end; ++i) {
        for (int k = 0; k < 4; ++k) c[k] += static_cast<float>(colours[i].v[k] * colours[i].weight);
        w += colours[i].weight;
      }
      for (int k = 0; k < 4; ++k) c[k] = static_cast<float>(c[k] / w);
      centres.push_back(c);
    }
    // Refine with k-means over the distinct colours.
    std::vector<int> owner(colours.size(), 0);
    // Each round gives every colour to its nearest centre, then moves each centre to the weighted
    // mean of what it owns.
    for (int round = 0; round < 6; ++round) {
      for (size_t i = 0; i < colours.size(); ++i) {
        float best = 1e30f;
        for (size_t c = 0; c < centres.size(); ++c) {
          float d = Dist(colours[i].v, centres[c].data());
          if (d < best) best = d, owner[i] = static_cast<int>(c);
        }
      }
      std::vector<std::array<double, 5>> acc(centres.size(), {0, 0, 0, 0, 0});
      for (size_t i = 0; i < colours.size(); ++i) {
        auto& a = acc[owner[i]];
        for (int k = 0; k < 4; ++k) a[k] += colours[i].v[k] * colours[i].weight;
        a[4] += colours[i].weight;
      }
      for (size_t c = 0; c < centres.size(); ++c) {
        // A centre that owns nothing stays where it is, which also avoids a division by zero.
        if (acc[c][4] <= 0) continue;
        for (int k = 0; k < 4; ++k) centres[c][k] = static_cast<float>(acc[c][k] / acc[c][4]);
      }
    }
  }
  // Keep exact transparency and full opacity where the picture has them.
  for (auto& c : centres) {
    if (c[3] < 1.5f) c = {0, 0, 0, 0};
    else if (c[3] > 253.5f) {
      // The colour channels are scaled along with alpha, so the straight colour does not change:
      // 127 at alpha 254 becomes 127.5 at 255, the same ratio.
      float k = 255.0f / c[3];
      c[0] *= k, c[1] *= k, c[2] *= k, c[3] = 255;
    }
  }

  Result r;
  for (auto& c : centres) {
    float a = c[3];
    auto chan = [&](float v) { return static_cast<uint8_t>(std::clamp(a > 0 ? v * 255.0f / a : 0.0f, 0.0f, 255.0f) + 0.5f); };
    uint8_t alpha = static_cast<uint8_t>(std::clamp(a, 0.0f, 255.0f) + 0.5f);
    r.palette.insert(r.palette.end(), {chan(c[0]), chan(c[1]), chan(c[2]), alpha});
  }
  // Map each distinct colour to its nearest entry, then every pixel through that table.
  std::unordered_map<uint32_t, uint8_t> nearest;
  double err = 0;
  r.indices.resize(n);
  for (size_t i = 0; i < n; ++i) {
    uint32_t k = pixelKey[i];
    auto it = nearest.find(k);
    float v[4];
    premul(i, v);
    uint8_t idx;
    // The search runs once per distinct colour; later pixels with the same key reuse its result.
    if (it == nearest.end()) {
      float best = 1e30f;
      idx = 0;
      for (size_t c = 0; c < centres.size(); ++c) {
        float d = Dist(v, centres[c].data());
        if (d < best) best = d, idx = static_cast<uint8_t>(c);
      }
      nearest.emplace(k, idx);
    } else {
      idx = it->second;
    }
    r.indices[i] = idx;
    err += Dist(v, centres[idx].data());
  }
  r.rmsError = n ? std::sqrt(err / (n * 4.0)) : 0;
  return r;
}

}  // namespace artgen
