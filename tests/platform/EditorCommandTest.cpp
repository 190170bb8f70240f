// The external-editor setting is split into arguments before the file name
// goes in: no file name can add an argument or reach a shell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/EditorCommand.h"

using platform::EditorCommand;
using Args = std::vector<std::string>;

TEST(EditorCommand, SplitsFirstThenPutsEachPlaceholderIntoItsArgument) {
  const struct {
    const char* setting;
    const char* file;
    Args expected;
  } cases[] = {
      {EditorCommand::kDefault, "/a b/c.txt", {"xdg-open", "/a b/c.txt"}},
      {"kate --line {line} --column {column} {file}", "/x.c", {"kate", "--line", "12", "--column", "3", "/x.c"}},
      {"code -g {file}:{line}:{column}", "/p q.c", {"code", "-g", "/p q.c:12:3"}},
      {"'/opt/my editor/bin/ed' \"+{line}\" {file}", "/x", {"/opt/my editor/bin/ed", "+12", "/x"}},
      {"ed a\\ b ''", "/x", {"ed", "a b", ""}},
      // A hostile name stays one argument, taken as it stands.
      {"vi {file}", "/t/$(rm -rf ~); {line} `x` \"q\" 'r'", {"vi", "/t/$(rm -rf ~); {line} `x` \"q\" 'r'"}},
      {"vi {file}", "/t/a\nb", {"vi", "/t/a\nb"}},
      {"   ", "/x", {}},
      {"vi 'unclosed {file}", "/x", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(EditorCommand::Arguments(c.setting, c.file, 12, 3), c.expected) << c.setting;
}
