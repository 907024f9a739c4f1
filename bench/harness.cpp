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

std::map<std::string, void (*)()>& cases() {
  static std::map<std::string, void (*)()> all;
  return all;
}

std::string runningCase;
std::string data;

bool run(const std::string& name, void (*body)()) {
  runningCase = name;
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

Case::Case(const char* name, void (*run)()) { cases()[name] = run; }

const std::string& dataFolder() { return data; }

double measure(const std::function<void()>& work, const std::function<void()>& prepare) {
  constexpr std::size_t kLeastRounds = 3;
  constexpr std::size_t kMostRounds = 15;
  constexpr double kEnoughMilliseconds = 1500;

  std::vector<double> times;
  double total = 0;
  while (times.size() < kLeastRounds || (times.size() < kMostRounds && total < kEnoughMilliseconds)) {
    if (prepare) prepare();
    const auto start = std::chrono::steady_clock::now();
    work();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    total += times.back();
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void report(double ours, double peer, const std::string& variant) {
  const std::string name = variant.empty() ? runningCase : runningCase + '/' + variant;
  std::printf("%s ours=%.2f peer=%.2f ratio=%.3f\n", name.c_str(), ours, peer, ours / peer);
  std::fflush(stdout);
}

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
    if (wanted.empty() || name == wanted) passed &= run(name, body);
  }
  return passed ? EXIT_SUCCESS : EXIT_FAILURE;
}
