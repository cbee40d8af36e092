// What a click on a node of the display tree does.
#include <gtest/gtest.h>

#include "settings/parameters.h"
#include "settings/settingstree.h"
#include "ui/shell/treecommands.h"

namespace pelmar {
namespace {

// Checks which command, and which options page, a click on a settings-tree node gives. FillTree
// builds the tree from cParameters, and Section finds each section's node. TreeActionFor is then
// asked with the file kind, because a section such as Automation opens a different page in a
// profile than in a batch file. A child with no mark resolves to its nearest marked ancestor. A
// node index of -1, or a top node with no mark, gives Nothing.
TEST(TreeCommands, SectionsOfAProfile) {
  cParameters p;
  p.SetProfileDefaults();
  p.AddDefaultCompareMask();
  cSettingsTree tree;
  FillTree(p, tree);
  // Page is -1 for commands that open a whole view and is an options page index for OptionsAt;
  // General shares the Options command with the Options section itself.
  struct cCase {
    eTreeSection section;
    eTreeCommand command;
    int page;
  } cases[] = {
      {eTreeSection::Source, eTreeCommand::Source, -1},
      {eTreeSection::Destination, eTreeCommand::Destination, -1},
      {eTreeSection::Options, eTreeCommand::Options, -1},
      {eTreeSection::General, eTreeCommand::Options, -1},
      {eTreeSection::Preview, eTreeCommand::Preview, -1},
      {eTreeSection::Log, eTreeCommand::Log, -1},
      {eTreeSection::Scheduler, eTreeCommand::Scheduler, -1},
      {eTreeSection::Scope, eTreeCommand::OptionsAt, 0},
      {eTreeSection::AgeSize, eTreeCommand::OptionsAt, 2},
      {eTreeSection::Checks, eTreeCommand::OptionsAt, 5},
      {eTreeSection::Automation, eTreeCommand::OptionsAt, 8},
      {eTreeSection::Miscellaneous, eTreeCommand::OptionsAt, 11},
      {eTreeSection::DestDirectory, eTreeCommand::OptionsAt, 16},
  };
  for (const cCase &c : cases) {
    const int node = tree.Section(c.section);
    // A missing section stops this test and prints the section's enum value, since the lookups
    // below would fail on a negative index.
    ASSERT_GE(node, 0) << int(c.section);
    const cTreeAction action = TreeActionFor(tree, node, kFileProfile);
    EXPECT_EQ(action.Command, c.command) << tree.Node(node).text.toStdString();
    EXPECT_EQ(action.Page, c.page) << tree.Node(node).text.toStdString();
    // An unmarked child stands for its nearest marked ancestor.
    for (int child : tree.Node(node).children) {
      if (tree.Node(child).mark != kMarkNone) continue;
      const cTreeAction viaChild = TreeActionFor(tree, child, kFileProfile);
      EXPECT_EQ(viaChild.Command, c.command) << tree.Node(child).text.toStdString();
      // Node holds the marked section that the child resolved to, not the child that was clicked.
      EXPECT_EQ(viaChild.Node, node);
    }
  }
  // -1 names no node, so there is nothing to act on.
  EXPECT_EQ(TreeActionFor(tree, -1, kFileProfile).Command, eTreeCommand::Nothing);
}

TEST(TreeCommands, GroupsOfABatchFileHaveTheirOwnPages) {
  cParameters p;
  p.SetBatchDefaults();
  cSettingsTree tree;
  FillTree(p, tree);
  ASSERT_GE(tree.Section(eTreeSection::Profiles), 0);
  EXPECT_EQ(TreeActionFor(tree, tree.Section(eTreeSection::Profiles), kFileBatch).Command, eTreeCommand::Profiles);
  // In a batch file these section kinds open pages 0 to 3 in this order, unlike their page numbers
  // in the profile test above.
  const std::pair<eTreeSection, int> pages[] = {{eTreeSection::Checks, 0},
                                                {eTreeSection::Problems, 1},
                                                {eTreeSection::Automation, 2},
                                                {eTreeSection::Miscellaneous, 3}};
  for (const auto &[section, page] : pages) {
    const int node = tree.Section(section);
    ASSERT_GE(node, 0) << int(section);
    const cTreeAction action = TreeActionFor(tree, node, kFileBatch);
    EXPECT_EQ(action.Command, eTreeCommand::OptionsAt);
    EXPECT_EQ(action.Page, page);
  }
}

TEST(TreeCommands, AnUnmarkedTopNodeDoesNothing) {
  cSettingsTree tree;
  // A parent of -1 makes a top node with no mark, so there is no ancestor to fall back on.
  const int lone = tree.Add(-1, QStringLiteral("Unknown file format!"));
  EXPECT_EQ(TreeActionFor(tree, lone, kFileProfile).Command, eTreeCommand::Nothing);
}

}  // namespace
}  // namespace pelmar
