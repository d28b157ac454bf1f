/*
 * Checks the colour group table in three passes: names, order and item counts; then palette
 * indexes, which must be in range and have a role that fits their group; then a few fixed entries
 * by position. The tests read ColourGroups() directly and keep no state between them. Both
 * expectation tables repeat the group names, so renaming a group means changing both.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/colour_groups.h"
#include "textui/app_palette.h"

namespace quill {
namespace {

TEST(ColourGroups, GroupsInOrderWithTheirItemCounts) {
  // The first name is split after \x84 because a hex escape takes in every hex digit that follows,
  // and the "c" of "che" is one.
  const std::pair<std::string_view, size_t> expected[] = {
      {"Oberfl\x84"
       "che",
       1},
      {"Menus", 6},
      {"Dialoge", 30},
      {"Editorfenster", 11},
      {"DOS-Fenster", 5},
      {"Kalender", 5},
      {"Ascii-Tabelle", 4},
      {"Suchanzeige", 7},
      {"Tastenabfrage", 3},
      {"Hilfefenster", 7},
  };
  const auto& groups = ColourGroups();
  ASSERT_EQ(groups.size(), std::size(expected));
  for (size_t i = 0; i < groups.size(); ++i) {
    EXPECT_EQ(groups[i].Name, expected[i].first);
    EXPECT_EQ(groups[i].Items.size(), expected[i].second) << groups[i].Name;
  }
}

// Each group's items point at palette entries of the views that group stands for.
TEST(ColourGroups, ItemsNameEntriesOfTheirViews) {
  const std::pair<std::string_view, std::vector<std::string_view>> roles[] = {
      {"Oberfl\x84"
       "che",
       {"background"}},
      {"Menus", {"menu"}},
      {"Dialoge", {"gray dialog"}},
      {"Editorfenster", {"blue window", "page end", "error message"}},
      {"DOS-Fenster", {"DOS window"}},
      {"Kalender", {"cyan window"}},
      {"Ascii-Tabelle", {"gray window"}},
      {"Suchanzeige", {"search display"}},
      {"Tastenabfrage", {"blue dialog"}},
      {"Hilfefenster", {"help window"}},
  };
  std::set<int> all;
  for (const TColourGroup& g : ColourGroups()) {
    const std::vector<std::string_view>* prefixes = nullptr;
    for (const auto& [name, p] : roles)
      if (name == g.Name) prefixes = &p;
    // A group whose name is absent from the roles table stops the test here, before prefixes is
    // dereferenced.
    ASSERT_NE(prefixes, nullptr) << g.Name;
    std::set<int> inGroup;
    for (const TColourItem& item : g.Items) {
      SCOPED_TRACE(std::string(g.Name) + " / " + std::string(item.Name));
      ASSERT_GE(item.PaletteIndex, 1);
      ASSERT_LE(item.PaletteIndex, kAppPaletteSize);
      EXPECT_TRUE(inGroup.insert(item.PaletteIndex).second) << "twice in one group";
      std::string_view role = AppPaletteRole(item.PaletteIndex);
      bool matches = false;
      for (std::string_view prefix : *prefixes) matches |= role.substr(0, prefix.size()) == prefix;
      EXPECT_TRUE(matches) << "entry " << int(item.PaletteIndex) << " is " << role;
      all.insert(item.PaletteIndex);
    }
  }
  // The expected counts add up to 1+6+30+11+5+5+4+7+3+7 = 79, so a set of 79 different indexes
  // means that no index was merged with another.
  EXPECT_EQ(all.size(), 79u) << "no entry belongs to two groups";
}

TEST(ColourGroups, SpotChecks) {
  const auto& g = ColourGroups();
  EXPECT_EQ(g[2].Items[17].Name, "Ung\x81ltiges Wahlfeld");
  EXPECT_EQ(g[2].Items[17].PaletteIndex, 62);
  EXPECT_EQ(g[3].Items[10].Name, "Fehlermeldung");
  EXPECT_EQ(g[3].Items[10].PaletteIndex, 72);
  EXPECT_EQ(g[9].Items[6].PaletteIndex, 80);
}

}  // namespace
}  // namespace quill
