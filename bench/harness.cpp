/*
 * Runs the registered cases and does their timing. Case objects enter their functions in a
 * registry during static initialization; main then runs the wanted one, or all in order of name. A
 * case measures its work, reports under the name that was noted when it started, and throws if a
 * result is wrong. The exception is caught around that case, so the following ones still run, and
 * the exit code tells whether any failed.
 */
#include "harness.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <vector>

#include "frame/errors.h"
#include "zeph/errors.h"

namespace zeph::bench {
namespace {

// The map is made on first use, because Case objects in other source files may be constructed
// before the globals of this one.
std::map<std::string, void (*)()>& cases() {
  static std::map<std::string, void (*)()> all;
  return all;
}

std::string runningCase;
std::string data;

bool run(const std::string& name, void (*body)()) {
  runningCase = name;
  // Errors left by an earlier case would otherwise show up in this one's failure line.
  CVClearErrors(nullptr);
  try {
    body();
    return true;
  } catch (const std::exception& failure) {
    std::printf("%s FAILED: %s %s\n", name.c_str(), failure.what(), err_GetText().c_str());
    return false;
  }
}

}  // namespace

// A second case of the same name replaces the first.
Case::Case(const char* name, void (*run)()) { cases()[name] = run; }

const std::string& dataFolder() { return data; }

namespace {

constexpr std::size_t kLeastRounds = 3;
constexpr std::size_t kMostRounds = 15;
constexpr double kEnoughMilliseconds = 1500;
constexpr std::size_t kLeastTurns = 5;

double timeRound(const std::function<void()>& work, const std::function<void()>& prepare) {
  if (prepare) prepare();
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Needs at least one time. Of an even number it takes the upper middle one: 1, 2, 3 and 9 give 3.
double median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

double measure(const std::function<void()>& work, const std::function<void()>& prepare) {
  std::vector<double> times;
  double total = 0;
  // Work of 1000 ms stops after three rounds, of 200 ms after eight, when 1600 ms have passed, and
  // of 10 ms after fifteen. Preparation does not count towards the total.
  while (times.size() < kLeastRounds || (times.size() < kMostRounds && total < kEnoughMilliseconds)) {
    times.push_back(timeRound(work, prepare));
    total += times.back();
  }
  return median(std::move(times));
}

std::pair<double, double> measureInTurns(const Turns& turns) {
  timeRound(turns.ours, turns.prepareOurs);
  timeRound(turns.peer, turns.preparePeer);

  // In each turn the quicker side has more rounds, until it has taken about as long as the other, so that the load of
  // the same stretch of time falls on both and a short burst weighs on one of many rounds only.
  std::vector<double> ours;
  std::vector<double> peer;
  double total = 0;
  // The limit is doubled because the total covers both sides.
  for (std::size_t turn = 0; turn < kLeastTurns || (turn < kMostRounds && total < 2 * kEnoughMilliseconds); ++turn) {
    double oursTaken = ours.emplace_back(timeRound(turns.ours, turns.prepareOurs));
    double peerTaken = peer.emplace_back(timeRound(turns.peer, turns.preparePeer));
    // With rounds of 100 ms and 10 ms, the slower side keeps its one round and the quicker repeats
    // up to ten. The last round serves as the estimate for the next, so a side may run slightly
    // over.
    const double longest = std::max(oursTaken, peerTaken);
    while (oursTaken + ours.back() <= longest) oursTaken += ours.emplace_back(timeRound(turns.ours, turns.prepareOurs));
    while (peerTaken + peer.back() <= longest) peerTaken += peer.emplace_back(timeRound(turns.peer, turns.preparePeer));
    total += oursTaken + peerTaken;
  }
  return {median(std::move(ours)), median(std::move(peer))};
}

void report(double ours, double peer, const std::string& variant) {
  const std::string name = variant.empty() ? runningCase : runningCase + '/' + variant;
  // A ratio below 1 means ours is quicker. Flushing keeps the line even if a later case crashes.
  std::printf("%s ours=%.2f peer=%.2f ratio=%.3f\n", name.c_str(), ours, peer, ours / peer);
  std::fflush(stdout);
}

// The exception leaves the case at once, so a report that comes after it is not printed.
void require(bool condition, const char* what) {
  if (!condition) throw std::runtime_error(what);
}

}  // namespace zeph::bench

// zeph_bench [CASE [DATA]]; an empty CASE means all.
int main(int argc, char** argv) {
  using namespace zeph::bench;
  const std::string wanted = argc > 1 ? argv[1] : "";
  if (argc > 2) data = argv[2];

  if (!wanted.empty() && !cases().contains(wanted)) {
    std::printf("There is no case %s. The cases are:\n", wanted.c_str());
    for (const auto& entry : cases()) std::printf("  %s\n", entry.first.c_str());
    return EXIT_FAILURE;
  }
  bool passed = true;
  for (const auto& [name, body] : cases()) {
    // Unlike a short-circuiting and, this operator still calls run after an earlier failure.
    if (wanted.empty() || name == wanted) passed &= run(name, body);
  }
  return passed ? EXIT_SUCCESS : EXIT_FAILURE;
}
