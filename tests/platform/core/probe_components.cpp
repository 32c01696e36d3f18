/*
 * Registers each test component under a text name, through constants that are set up when the
 * program starts.
 */
#include "probe_components.h"

namespace sky::test {
namespace {
const Registration<TestProbe> kProbe("TestProbe");
const Registration<TestKeeper> kKeeper("TestKeeper");
const Registration<TestSpawner> kSpawner("TestSpawner");
const Registration<TestBinder> kBinder("TestBinder");
const Registration<TestWriter> kWriter("TestWriter");
}  // namespace
}  // namespace sky::test
