// Components that record which hooks ran, in which order, for the engine's own tests.
#pragma once

#include <string>
#include <vector>

#include "platform/content/binder.h"
#include "platform/content/template_ref.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/services/pref_store.h"

namespace sky::test {

inline std::vector<std::string>& ProbeLog() {
  static std::vector<std::string> log;
  return log;
}

class TestProbe : public Component {
 public:
  std::string label;
  Ref<Object> buddy;
  int frames = 0;

  void OnCreate() override { ProbeLog().push_back("create " + label); }
  void OnBegin() override { ProbeLog().push_back("begin " + label); }
  void OnFrame() override {
    ++frames;
    ProbeLog().push_back("frame " + label);
  }
  void OnDestroy() override { ProbeLog().push_back("destroy " + label); }
  void Poke() { ProbeLog().push_back("poke " + label); }

  static void Describe(Binder<TestProbe>& b) {
    b.Field("label", &TestProbe::label).Field("buddy", &TestProbe::buddy).Operation("Poke", &TestProbe::Poke);
  }
};

// A persistent singleton: the first copy lives on, later copies remove themselves.
class TestKeeper : public Component {
 public:
  static inline ClassValue<Ref<TestKeeper>> instance;
  void OnCreate() override {
    engine().MarkPersistent(object());
    if (!instance.Live()) {
      instance = Ref<TestKeeper>(this);
    } else {
      engine().Destroy(object());
    }
  }
};

class TestSpawner : public Component {
 public:
  TemplateRef what;
  void OnCreate() override {
    if (what) engine().Instantiate(*what.proto, {3, 4, 0});
  }
  static void Describe(Binder<TestSpawner>& b) { b.Field("what", &TestSpawner::what); }
};

}  // namespace sky::test

namespace sky::test {

// Holds operation bindings, as a button would.
class TestBinder : public Component {
 public:
  std::vector<OperationBinding> onPress;
  void Press() {
    for (auto& b : onPress) b.Invoke();
  }
  static void Describe(Binder<TestBinder>& b) { b.Field("onPress", &TestBinder::onPress); }
};

}  // namespace sky::test

namespace sky::test {

// Writes one key without flushing it, so a simulated kill can show what is lost.
class TestWriter : public Component {
 public:
  void WriteUnflushed() { engine().prefs().WriteInt("Unflushed", 7); }
  void WriteFlushed() {
    engine().prefs().WriteInt("Flushed", 9);
    engine().prefs().Flush();
  }
  static void Describe(Binder<TestWriter>& b) {
    b.Operation("WriteUnflushed", &TestWriter::WriteUnflushed).Operation("WriteFlushed", &TestWriter::WriteFlushed);
  }
};

}  // namespace sky::test
