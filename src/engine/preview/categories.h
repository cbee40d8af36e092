// The category rules of the preview: which category a pair may take, cycling through the
// categories, and "Forward or Backward, respectively".
#pragma once

#include <cstdint>

#include "engine/run/candidate.h"

namespace pelmar {

// Sets `category` (kForward .. kBackward) unless it needs a file that does not exist: Forward
// is refused without a source file, Backward without a destination file. Other flags stay.
// Returns true when the candidate's category changed.
bool SetCategory(cCandidate &c, std::uint16_t category);

// The next category of a cycle: Forward, Skip, Delete, Backward, Forward; then Forward without
// a source file becomes Skip, and Backward without a destination file becomes Forward.
std::uint16_t NextCategory(const cCandidate &c);

// Backward when the source file is older than the destination file, otherwise Forward.
std::uint16_t ForwardOrBackward(const cCandidate &c);

// The category's name ("Forward", "Skip", "Delete", "Backward"); "" for none.
const char *CategoryName(std::uint16_t category);

}  // namespace pelmar
