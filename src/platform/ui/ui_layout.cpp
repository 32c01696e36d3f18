/*
 * Computes UI rectangles on demand, both for drawing and for finding what lies under a point.
 * WalkAll gathers the roots, orders them by sortOrder and walks each tree parent first, handing a
 * Frame and a GroupState down to the children. Collect turns the visited nodes into draw items,
 * back to front, and HitTest keeps the last match, which is the top-most. RectOf instead climbs
 * from one object to its canvas and applies the same Place on the way back down. Rectangles are
 * not kept between calls, so results follow the scene as it is.
 */
#include "platform/ui/ui_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/content/type_registry.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_rect.h"

namespace sky {

namespace {

// What a component is to the layout, worked out once per component type: dynamic_cast on
// every component of every node, every frame, was most of the cost of a frame's UI.
enum Kind : uint8_t {
  // One bit per kind, so the kinds on an object combine into a single byte and several can be
  // tested at once.
  kRect = 1 << 0,
  kCanvas = 1 << 1,
  kButton = 1 << 2,
  kGroup = 1 << 3,
  kImage = 1 << 4,
  kText = 1 << 5,
  kSlider = 1 << 6,
};

// Looks the type up by the address of its TypeInfo and runs the casts only the first time it is
// met. The list is shared by all callers without a lock, so the layout has to stay on one thread.
uint8_t KindOf(const Component& c) {
  static std::vector<std::pair<const TypeInfo*, uint8_t>> known;
  const TypeInfo* type = &c.type();
  for (auto& [t, k] : known)
    if (t == type) return k;
  uint8_t k = 0;
  if (dynamic_cast<const UiRect*>(&c)) k |= kRect;
  if (dynamic_cast<const Canvas*>(&c)) k |= kCanvas;
  if (dynamic_cast<const Button*>(&c)) k |= kButton;
  if (dynamic_cast<const PanelGroup*>(&c)) k |= kGroup;
  if (dynamic_cast<const Image*>(&c)) k |= kImage;
  if (dynamic_cast<const Text*>(&c)) k |= kText;
  if (dynamic_cast<const Slider*>(&c)) k |= kSlider;
  known.emplace_back(type, k);
  return k;
}

// The UI components of one object, first of each kind.
struct Parts {
  // These point into the object's components and hold only while that list is left alone.
  const UiRect* rect = nullptr;
  const Canvas* canvas = nullptr;
  const Button* button = nullptr;
  const Object* object = nullptr;
  uint8_t kinds = 0;
};

Parts Scan(const Object& o) {
  Parts p;
  p.object = &o;
  for (auto& c : o.components()) {
    const uint8_t k = KindOf(*c);
    if (!k) continue;
    p.kinds |= k;
    // The static casts rely on KindOf, which sets a bit only after a dynamic_cast to that class
    // succeeded for the type.
    if ((k & kRect) && !p.rect) p.rect = static_cast<const UiRect*>(c.get());
    if ((k & kCanvas) && !p.canvas) p.canvas = static_cast<const Canvas*>(c.get());
    if ((k & kButton) && !p.button) p.button = static_cast<const Button*>(c.get());
  }
  return p;
}

// What the PanelGroups on a path down the tree add up to.
struct GroupState {
  float alpha = 1;
  bool raycast = true;
};

// Takes the state by value, so siblings start from the same parent state. A group of 0.5 inside
// another of 0.5 gives 0.25.
GroupState Apply(GroupState s, const Object& o, const Parts& parts) {
  if (!(parts.kinds & kGroup)) return s;
  for (auto& c : o.components())
    if (KindOf(*c) & kGroup) {
      auto* g = static_cast<const PanelGroup*>(c.get());
      s.alpha *= g->alpha > 0 ? std::fmin(g->alpha, 1.0f) : 0.0f;
      s.raycast = s.raycast && g->blocksInput;
    }
  return s;
}

struct Frame {
  UiBox box;          // what children are laid out in
  ScreenRect pixel;   // what is drawn and hit
  bool bleed = true;  // covers the whole screen, past the safe area
  float scale = 1;    // the transform scales down the path: a tween's pop grows text with its box
};

// The canvas itself covers the whole screen, while its children are laid out in the metrics' box.
Frame CanvasFrame(const CanvasMetrics& m) { return {m.box(), m.screen, true}; }

// A box at x 10 with width 100, scaled by 0.5, starts at 10 + 25 = 35 with width 50; its centre
// stays at 60.
UiBox ScaleAboutCentre(const UiBox& b, float s) {
  return {b.x + b.w * (1 - s) / 2, b.y + b.h * (1 - s) / 2, b.w * s, b.h * s};
}

ScreenRect ScaleAboutCentre(const ScreenRect& r, float s) {
  return {r.x + r.w * (1 - s) / 2, r.y + r.h * (1 - s) / 2, r.w * s, r.h * s};
}

Frame Place(const Parts& parts, const Frame& parent, const CanvasMetrics& m) {
  // An object without a UiRect takes its parent's frame unchanged, so plain grouping objects do
  // not disturb the layout.
  Frame f = parent;
  if (const UiRect* r = parts.rect) {
    f.box = r->Place(parent.box);
    // Holds only while each UiRect on the way down is fully stretched; the first that is not
    // returns its subtree to the box.
    f.bleed = parent.bleed && r->fullStretch();
    f.pixel = f.bleed ? m.screen : m.ToPixels(f.box);
  }
  // Only the x scale is read and applied to both sides. Zero or a negative scale leaves the size
  // alone.
  if (const float s = parts.object->transform().localScale().x; s != 1 && s > 0) {
    f.box = ScaleAboutCentre(f.box, s);
    f.pixel = ScaleAboutCentre(f.pixel, s);
    // A scaled frame no longer matches the screen, so children must take their pixels from the
    // box.
    f.bleed = false;
    f.scale *= s;
  }
  // f.scale is left alone here, so the label keeps its font size while the pressed button's box
  // changes.
  if (const Button* b = parts.button; b && b->showsPressed()) {
    f.box = ScaleAboutCentre(f.box, b->pressedScale);
    f.pixel = ScaleAboutCentre(f.pixel, b->pressedScale);
    f.bleed = false;
  }
  return f;
}

struct Root {
  Object* object;
  const Canvas* canvas;  // none: UI outside any canvas
  int32_t sortOrder;
  // Groups on the ancestors only. WalkTree applies the root's own, which would otherwise count
  // twice: 0.5 would become 0.25.
  GroupState above;
};

// Lists each canvas, nested ones included, but a bare UiRect only when nothing above it is a root
// already. An inactive or dying object hides its whole subtree.
void FindRoots(Object& o, bool inUi, GroupState s, std::vector<Root>& out) {
  if (!o.activeSelf() || o.pendingDestroy()) return;
  const Parts parts = Scan(o);
  if (parts.canvas) {
    out.push_back({&o, parts.canvas, parts.canvas->sortOrder, s});
    inUi = true;
  } else if (!inUi && parts.rect) {
    out.push_back({&o, nullptr, 0, s});
    inUi = true;
  }
  const GroupState inner = Apply(s, o, parts);
  for (Transform* t : o.transform().children()) FindRoots(t->object(), inUi, inner, out);
}

// Refers to locals of WalkTree, so a visitor must not keep a Node after it returns.
struct Node {
  Object& object;
  const Parts& parts;
  const Frame& frame;
  GroupState state;
  const CanvasMetrics& metrics;
};

// Pre-order; `visit` returns false to skip the node's children.
template <class Visit>
void WalkTree(Object& o, const Frame& parent, GroupState s, const CanvasMetrics& m, bool isRoot, Visit& visit) {
  if (!isRoot && (!o.activeSelf() || o.pendingDestroy())) return;
  const Parts parts = Scan(o);
  if (!isRoot && parts.canvas) return;  // a nested canvas is a root of its own
  s = Apply(s, o, parts);
  // A canvas root fills the screen whatever UiRect or scale it carries; a root without a canvas is
  // placed like any child, inside the default canvas frame.
  const Frame f = isRoot && parts.canvas ? CanvasFrame(m) : Place(parts, parent, m);
  if (!visit(Node{o, parts, f, s, m})) return;
  for (Transform* t : o.transform().children()) WalkTree(t->object(), f, s, m, false, visit);
}

template <class Visit>
void WalkAll(Engine& engine, Visit&& visit) {
  std::vector<Root> roots;
  for (auto& o : engine.objects())
    if (!o->transform().parent()) FindRoots(*o, false, {}, roots);
  // Stable, so roots with equal sortOrder keep the order they were found in and do not trade
  // places between frames. UI outside a canvas sorts as 0.
  std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) { return a.sortOrder < b.sortOrder; });
  const Screen& screen = engine.screen();
  const CanvasMetrics defaults = Canvas::DefaultMetrics(screen);
  for (auto& r : roots) {
    const CanvasMetrics m = r.canvas ? r.canvas->Metrics(screen) : defaults;
    const Frame top = CanvasFrame(m);
    WalkTree(*r.object, top, r.above, m, true, visit);
  }
}

// A Button takes the pointer even without an image or text. Otherwise one enabled image or one
// label marked as raycastTarget is enough.
bool TakesPointer(const Object& o, const Parts& parts) {
  if (parts.button) return true;
  if (!(parts.kinds & (kImage | kText))) return false;
  for (auto& c : o.components()) {
    const uint8_t k = KindOf(*c);
    if ((k & kImage) && static_cast<const Image*>(c.get())->raycastTarget && static_cast<const Image*>(c.get())->enabled)
      return true;
    if ((k & kText) && static_cast<const Text*>(c.get())->raycastTarget) return true;
  }
  return false;
}

// The right and bottom edges are excluded, so of two boxes meeting at x = 10 only the right one
// contains that point.
bool Contains(const ScreenRect& r, Vec2 p) { return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h; }

// Written as negated comparisons so that a NaN size counts as empty.
bool Empty(const ScreenRect& r) { return !(r.w > 0) || !(r.h > 0); }

float Opacity(float groups, float own) { return groups * (own > 0 ? std::fmin(own, 1.0f) : 0.0f); }

}  // namespace

ScreenRect UiLayout::RectOf(const Object& object) {
  std::vector<const Object*> path;
  const Canvas* canvas = nullptr;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    // The canvas object stays out of the path, since its frame is the starting point below; asked
    // about the canvas itself, this returns the whole screen.
    if ((canvas = Scan(t->object()).canvas)) break;
    path.push_back(&t->object());
  }
  const Screen& screen = object.engine().screen();
  const CanvasMetrics m = canvas ? canvas->Metrics(screen) : Canvas::DefaultMetrics(screen);
  Frame f = CanvasFrame(m);
  // The path was gathered from the object upwards, so it is replayed in reverse. Nothing here
  // checks for active objects, so a hidden one has a rectangle too.
  for (auto it = path.rbegin(); it != path.rend(); ++it) f = Place(Scan(**it), f, m);
  return f.pixel;
}

CanvasMetrics UiLayout::MetricsOf(const Object& object) {
  const Screen& screen = object.engine().screen();
  if (const Canvas* canvas = object.GetComponentInParent<Canvas>()) return canvas->Metrics(screen);
  return Canvas::DefaultMetrics(screen);
}

std::vector<UiDrawItem> UiLayout::Collect(Engine& engine) {
  std::vector<UiDrawItem> out;
  Collect(engine, out);
  return out;
}

void UiLayout::Collect(Engine& engine, std::vector<UiDrawItem>& out) {
  out.clear();
  WalkAll(engine, [&out](const Node& n) {
    // Opacity is only multiplied on the way down, so a subtree at 0 can be skipped whole.
    if (!(n.state.alpha > 0)) return false;  // nothing below can show
    if (!(n.parts.kinds & (kImage | kText | kSlider))) return true;
    const auto& components = n.object.components();
    // Done before any image is read, so a fill image on this object or below it is drawn with the
    // current value.
    if (n.parts.kinds & kSlider)
      for (auto& c : components)
        if (KindOf(*c) & kSlider) static_cast<Slider*>(c.get())->SyncFill();
    const ScreenRect& rect = n.frame.pixel;
    // Children are still visited, because a parent without size can hold children that have one.
    if (Empty(rect)) return true;
    for (auto& c : components) {
      const uint8_t k = KindOf(*c);
      if (k & kImage) {
        auto* image = static_cast<const Image*>(c.get());
        if (!image->enabled) continue;
        const float opacity = Opacity(n.state.alpha, image->color.a);
        if (!(opacity > 0)) continue;
        UiDrawItem& item = out.emplace_back();
        item.kind = UiDrawItem::Kind::kImage;
        item.object = &n.object;
        item.rect = rect;
        item.opacity = opacity;
        item.color = image->color;
        // The same product as item.opacity, so whoever draws the item should apply one of the two,
        // not both.
        item.color.a = opacity;
        item.sprite = image->sprite.name;
        item.fill = Clamp01(std::isnan(image->fill) ? 0.0f : image->fill);
      } else if (k & kText) {
        auto* text = static_cast<const Text*>(c.get());
        if (text->text.empty() || !(text->fontSize > 0)) continue;
        const float opacity = Opacity(n.state.alpha, text->color.a);
        if (!(opacity > 0)) continue;
        UiDrawItem& item = out.emplace_back();
        item.kind = UiDrawItem::Kind::kText;
        item.object = &n.object;
        item.rect = rect;
        item.opacity = opacity;
        item.color = text->color;
        item.color.a = opacity;
        item.text = text->text;
        // A 36 unit font on a canvas scaled by 0.5, inside a transform scaled by 1.5, comes to 27
        // pixels.
        item.fontPixels = text->fontSize * n.metrics.scale * n.frame.scale;
        item.align = text->alignment();
        item.wrap = text->wrap;
      }
    }
    return true;
  });
}

Object* UiLayout::HitTest(Engine& engine, Vec2 pixel) {
  Object* hit = nullptr;
  WalkAll(engine, [&](const Node& n) {
    // Opacity is not consulted, so a fully transparent panel whose group blocks input still
    // catches presses.
    if (!n.state.raycast) return false;  // passed through, with everything under it
    // A miss does not prune the subtree, so a child that sticks out of its parent can still be
    // hit.
    if (Contains(n.frame.pixel, pixel) && TakesPointer(n.object, n.parts)) hit = &n.object;
    return true;
  });
  return hit;
}

}  // namespace sky
