// What "&Change ..." on a node of the display tree does: which command it performs, and for the
// group and page nodes which page of the options dialog it opens.
#pragma once

#include <cstdint>

namespace pelmar {

class cSettingsTree;

enum class eTreeCommand { Nothing, Source, Destination, Options, OptionsAt, Preview, Log, Profiles, Scheduler };

struct cTreeAction {
  eTreeCommand Command = eTreeCommand::Nothing;
  int Page = -1;  // for OptionsAt
  int Node = -1;  // the marked node that decided (the node itself or its nearest marked ancestor)
};

// The action of a node of `tree` (filled for `fileKind`). A node without a mark stands for its
// nearest marked ancestor; with none, or with node -1, nothing happens.
cTreeAction TreeActionFor(const cSettingsTree &tree, int node, std::uint8_t fileKind);

}  // namespace pelmar
