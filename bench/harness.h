// A benchmark times our code and a peer on the same work, and checks that they agree.
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace zeph::bench {

// Registers a case: `const Case windows("rtree-window", [] { ... });` at namespace scope.
struct Case {
  Case(const char* name, void (*run)());
};

// The folder of real maps given as DATA, or empty: the case then generates its input.
const std::string& dataFolder();

// The median time of `work` in milliseconds. `prepare` runs before each round and is not timed.
double measure(const std::function<void()>& work, const std::function<void()>& prepare = {});

// The median times of our work and the peer's, in milliseconds, taken in turns after a round of each that is not
// timed, so that a change in the machine's load falls on both alike. The quicker side has several rounds a turn.
struct Turns {
  std::function<void()> ours;
  std::function<void()> peer;
  std::function<void()> prepareOurs = {};
  std::function<void()> preparePeer = {};
};
std::pair<double, double> measureInTurns(const Turns& turns);

// Prints the line of the running case; `variant` tells several lines of one case apart.
void report(double ours, double peer, const std::string& variant = {});

// Fails the running case unless its results are right.
void require(bool condition, const char* what);

}  // namespace zeph::bench
