// The legal moves of a position, from the engine's own perft-proven
// generators, make, unmake and check tests: the referee of the game tests.
#pragma once

#include <string>
#include <vector>

// Move texts (e2e4, e7e8q) of the legal moves after a position command line.
std::vector<std::string> Legal_Moves(const std::string& position_line);
