// RestGrid: far objects rest. Root objects made at run time (Engine::Instantiate) are filed in
// cells of the course along x. Each frame physics names the spans that must be awake (the
// camera's view widened by half a view, and a reach around every dynamic body); the roots in
// cells no span reaches rest, and wake when one does.
//
// A resting object's components leave the frame list (they are not skipped, they are not
// there), get OnRest (colliders leave Box2D), and get OnWake when they wake, after which they
// stand where they would have stood had they never rested: components that move things do so
// as a function of the running time. A root rests only when nothing below it keeps it awake
// (a body that moves by itself, such as a character carried by a platform), and persistent
// roots never rest. CatchUp brings resting objects up to date without waking them, for tools
// that read them (the simulator's dump, the bot).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace sky {

class Engine;
class Object;

class RestGrid {
 public:
  static constexpr float kCellWidth = 2;
  // How far the parts of a filed object may lie from its root along x.
  static constexpr float kObjectReach = 4;

  struct Span {
    float lo;
    float hi;
  };

  explicit RestGrid(Engine& engine) : engine_(engine) {}

  // Rests the cells no span reaches and wakes the resting ones a span reaches.
  void Update(const std::vector<Span>& spans);
  // Wakes every cell (nothing rests until the next Update).
  void WakeAll();
  // Brings every resting object up to the present without waking it.
  void CatchUp();
  size_t restingRoots() const { return restingRoots_; }

 private:
  friend class Engine;
  struct Cell {
    std::vector<Object*> roots;
    bool awake = true;
  };

  static int CellOf(float x);
  void Add(Object& root);
  void Remove(Object& root);
  void RestCell(Cell& cell);
  void WakeCell(Cell& cell);

  Engine& engine_;
  std::map<int, Cell> cells_;
  std::vector<int> awake_;      // the cells awake now, each once
  std::vector<int> want_;       // scratch: the cells the spans reach
  std::vector<Object*> late_;   // filed into a resting cell since the last Update
  // The cell ranges the spans reached at the last Update, and whether a cell was made or
  // everything woken since: with neither changed, an Update has nothing to do.
  std::vector<std::pair<int, int>> reached_, reach_;
  // The spans of the last Update: the same spans reach the same cells, found without a division.
  std::vector<Span> lastSpans_;
  bool cellsChanged_ = true;
  size_t restingRoots_ = 0;
};

}  // namespace sky
