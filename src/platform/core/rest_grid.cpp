/*
 * Files roots by cell along x and turns each frame's spans into the set of cells to keep awake.
 * Update compares that set with the cells awake before, rests those that dropped out and wakes
 * those that came in. Roots filed into a resting cell wait in a separate list until the next
 * Update.
 */
#include "platform/core/rest_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace sky {

int RestGrid::CellOf(float x) {
  // Floor, not truncation, keeps cells equally wide across zero: x = -0.5 gives cell -1, while 0.5
  // gives 0.
  const float cell = std::floor(x / kCellWidth);
  // Far beyond any course, and not a number, all land in the outermost cells.
  constexpr int kLow = std::numeric_limits<int>::min() / 2, kHigh = std::numeric_limits<int>::max() / 2;
  // Written as a negation so that a NaN, which fails every comparison, is caught here before the
  // cast to int.
  if (!(cell > static_cast<float>(kLow))) return kLow;
  if (!(cell < static_cast<float>(kHigh))) return kHigh;
  return static_cast<int>(cell);
}

void RestGrid::Add(Object& root) {
  const int key = CellOf(root.transform().position().x);
  auto [it, made] = cells_.try_emplace(key);
  it->second.roots.push_back(&root);
  root.restCell_ = key;
  root.inGrid_ = true;
  // A new cell starts awake, so it joins the awake list at once and the next Update decides
  // whether it rests.
  if (made) {
    awake_.push_back(key);
    cellsChanged_ = true;
  }
  else if (!it->second.awake)
    late_.push_back(&root);
}

void RestGrid::Remove(Object& root) {
  if (!root.inGrid_) return;
  root.inGrid_ = false;
  // The list holds bare pointers, so a root that leaves must not stay in it.
  late_.erase(std::remove(late_.begin(), late_.end(), &root), late_.end());
  auto it = cells_.find(root.restCell_);
  if (it == cells_.end()) return;
  auto& roots = it->second.roots;
  roots.erase(std::remove(roots.begin(), roots.end(), &root), roots.end());
  if (root.dormant_) --restingRoots_;
}

void RestGrid::RestCell(Cell& cell) {
  cell.awake = false;
  // RestRoot can decline, so only roots that really went to rest are counted.
  for (Object* root : cell.roots)
    if (engine_.RestRoot(*root)) ++restingRoots_;
}

void RestGrid::WakeCell(Cell& cell) {
  cell.awake = true;
  for (Object* root : cell.roots)
    if (engine_.WakeRoot(*root)) --restingRoots_;
}

void RestGrid::Update(const std::vector<Span>& spans) {
  const auto same = [](const Span& a, const Span& b) { return a.lo == b.lo && a.hi == b.hi; };
  if (late_.empty() && !cellsChanged_ && spans.size() == lastSpans_.size() &&
      std::equal(spans.begin(), spans.end(), lastSpans_.begin(), same))
    return;
  lastSpans_.assign(spans.begin(), spans.end());
  reach_.clear();
  // A span from 10 to 20 widens to 6 to 24 and covers cells 3 to 12; one with lo above hi reaches
  // nothing.
  for (const Span& s : spans)
    if (s.lo <= s.hi) reach_.emplace_back(CellOf(s.lo - kObjectReach), CellOf(s.hi + kObjectReach));
  // Most frames nothing crosses a cell edge: the same cells would be asked for again.
  if (late_.empty() && !cellsChanged_ && reach_ == reached_) return;
  reached_.swap(reach_);
  cellsChanged_ = false;
  want_.clear();
  for (const auto& [first, last] : reached_)
    for (auto it = cells_.lower_bound(first); it != cells_.end() && it->first <= last; ++it) want_.push_back(it->first);
  std::sort(want_.begin(), want_.end());
  // Overlapping spans name a cell twice. Sorting and removing repeats keeps each key once and
  // allows the binary search below.
  want_.erase(std::unique(want_.begin(), want_.end()), want_.end());

  bool changed = false;
  for (int key : awake_)
    if (!std::binary_search(want_.begin(), want_.end(), key)) {
      RestCell(cells_[key]);
      changed = true;
    }
  for (int key : want_) {
    Cell& cell = cells_[key];
    if (!cell.awake) WakeCell(cell);
  }
  // A late root whose cell was woken just above simply stays awake.
  for (Object* root : late_)
    if (!cells_[root->restCell_].awake && engine_.RestRoot(*root)) {
      ++restingRoots_;
      changed = true;
    }
  late_.clear();
  awake_.swap(want_);
  if (changed) engine_.DropRestingFromFrameList();
}

void RestGrid::WakeAll() {
  // Makes the next Update do its full pass even if the spans have not changed.
  cellsChanged_ = true;
  late_.clear();
  awake_.clear();
  for (auto& [key, cell] : cells_) {
    if (!cell.awake) WakeCell(cell);
    awake_.push_back(key);
  }
}

void RestGrid::CatchUp() {
  for (auto& [key, cell] : cells_)
    if (!cell.awake)
      for (Object* root : cell.roots)
        if (root->dormant_) engine_.CatchUpRoot(*root);
}

}  // namespace sky
