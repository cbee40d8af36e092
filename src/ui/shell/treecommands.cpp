/*
 * Finds what "&Change ..." does for a node of the settings tree. TreeActionFor climbs from the
 * given node to the nearest marked node. It then checks that node against the sections that have a
 * command of their own. Failing that, it looks up the node's options page in one of two tables,
 * picked by the file kind. A marked node that matches nothing opens the options dialog at no
 * particular page.
 */
#include "ui/shell/treecommands.h"

#include "settings/parameters.h"
#include "settings/settingstree.h"

namespace pelmar {

namespace {

// The options pages of the profile's group and page nodes.
struct cPageOf {
  // The section whose node opens the options dialog at `Page`.
  eTreeSection Section;
  // The page index passed on with eTreeCommand::OptionsAt.
  int Page;
};
// Profile pages run from 0 to 11; the three destination sections jump to 16, 32 and 48 instead of
// going on from 12.
constexpr cPageOf kProfilePages[] = {
    {eTreeSection::Scope, 0},         {eTreeSection::Directories, 1},    {eTreeSection::AgeSize, 2},
    {eTreeSection::Orphans, 3},       {eTreeSection::Sorting, 4},        {eTreeSection::Checks, 5},
    {eTreeSection::Problems, 6},      {eTreeSection::Events, 7},         {eTreeSection::Automation, 8},
    {eTreeSection::Logins, 9},        {eTreeSection::BeforeAfter, 10},   {eTreeSection::Miscellaneous, 11},
    {eTreeSection::DestDirectory, 16}, {eTreeSection::DestZip, 32},      {eTreeSection::DestFtp, 48},
};
// A batch file has only these four pages, numbered again from 0, so the same section gets a
// different page than in a profile.
constexpr cPageOf kBatchPages[] = {
    {eTreeSection::Checks, 0}, {eTreeSection::Problems, 1}, {eTreeSection::Automation, 2},
    {eTreeSection::Miscellaneous, 3},
};

}  // namespace

cTreeAction TreeActionFor(const cSettingsTree &tree, int node, std::uint8_t fileKind) {
  cTreeAction action;
  while (node >= 0 && tree.Node(node).mark == kMarkNone) node = tree.Node(node).parent;
  // Reached when the caller passed -1 or no ancestor has a mark; the action stays Nothing with
  // Node -1.
  if (node < 0) return action;
  action.Node = node;
  // Compares the node index that the tree keeps for `section` with the marked node.
  const auto is = [&](eTreeSection section) { return tree.Section(section) == node; };
  if (is(eTreeSection::Source)) action.Command = eTreeCommand::Source;
  else if (is(eTreeSection::Destination)) action.Command = eTreeCommand::Destination;
  else if (is(eTreeSection::Options) || is(eTreeSection::General)) action.Command = eTreeCommand::Options;
  else if (is(eTreeSection::Preview)) action.Command = eTreeCommand::Preview;
  else if (is(eTreeSection::Log)) action.Command = eTreeCommand::Log;
  else if (is(eTreeSection::Profiles)) action.Command = eTreeCommand::Profiles;
  else if (is(eTreeSection::Scheduler)) action.Command = eTreeCommand::Scheduler;
  // One of the fixed sections matched, so the page tables are not consulted.
  if (action.Command != eTreeCommand::Nothing) return action;
  // Example: Checks gives page 0 for a batch file but page 5 for a profile.
  if (fileKind == kFileBatch) {
    for (const cPageOf &p : kBatchPages)
      if (is(p.Section)) return {eTreeCommand::OptionsAt, p.Page, node};
  } else {
    for (const cPageOf &p : kProfilePages)
      if (is(p.Section)) return {eTreeCommand::OptionsAt, p.Page, node};
  }
  // A marked node that is neither a fixed section nor in the table opens the options dialog with
  // Page left at -1.
  action.Command = eTreeCommand::Options;
  return action;
}

}  // namespace pelmar
