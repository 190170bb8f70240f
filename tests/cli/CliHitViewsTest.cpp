// The listing's read-only views: context lines, colour, JSON (read back with
// a JSON parser), counts and file names.
#include <gtest/gtest.h>

#include <algorithm>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "CliHarness.h"

using clitest::Cli;
using clitest::CliRun;
using clitest::Lines;
using clitest::Scratch;

namespace {

TEST(CliHitViews, ContextLinesJoinNearbyHitsAndSeparateGroups) {
  Scratch s;
  s.Write("src/a.txt", "l1\r\nl2 key\r\nl3\r\nl4\r\nl5\r\nl6\r\nl7 key\r\nl8\r\nl9 key\r\nl10");
  s.Write("src/b.txt", "key\n");
  const std::string src = s.Dir() + "/src";
  CliRun run = Cli(s, "search " + src + " -C 1 key");
  EXPECT_EQ(run.status, 0);
  const std::string a = src + "/a.txt", b = src + "/b.txt";
  const std::string aGroups = a + "-1-l1\n" + a + ":2:::l2 key\n" + a + "-3-l3\n--\n" + a + "-6-l6\n" + a +
                              ":7:::l7 key\n" + a + "-8-l8\n" + a + ":9:::l9 key\n" + a + "-10-l10\n";
  // Files come in the listing's order; a group of another file is apart too.
  EXPECT_TRUE(run.out == aGroups + "--\n" + b + ":1:::key\n" || run.out == b + ":1:::key\n--\n" + aGroups) << run.out;
  CliRun after = Cli(s, "search " + src + " -A 2 -m a.txt key");
  EXPECT_EQ(Lines(after.out).size(), 3u + 1 + 4);  // 2-4, --, 7-10
  // Not a terminal: no colour unless asked.
  EXPECT_EQ(Cli(s, "search " + src + " -m b.txt key").out, b + ":1:::key\n");
  EXPECT_EQ(Cli(s, "search " + src + " -m b.txt --color always key").out,
            "\x1b[35m" + b + "\x1b[0m:\x1b[32m1\x1b[0m:::\x1b[1;31mkey\x1b[0m\n");
  // Counts and file names are compared after sorting, because the files arrive in the folder
  // listing's order, which is not fixed.
  auto sorted = [](const std::string& out) {
    auto lines = Lines(out);
    std::sort(lines.begin(), lines.end());
    return lines;
  };
  EXPECT_EQ(sorted(Cli(s, "search " + src + " --count key").out), (std::vector<std::string>{a + ":3", b + ":1"}));
  EXPECT_EQ(sorted(Cli(s, "search " + src + " -l key").out), (std::vector<std::string>{a, b}));
  // -l that finds nothing still ends with the not-found status 1, as the plain listing does.
  EXPECT_EQ(Cli(s, "search " + src + " -l absent").status, 1);
  CliRun both = Cli(s, "search " + src + " --json key -o " + s.Dir() + "/out.kls");
  EXPECT_EQ(both.status, 2);
  EXPECT_NE(both.err.find("-o saves the list"), std::string::npos);
}

TEST(CliHitViews, JsonGivesEachHitWithColumnsInBytesCharactersAndCp932) {
  Scratch s;
  // CP932: "表示 x = key;" inside a function, and a line longer than the rows keep.
  const std::string longLine = std::string(300, 'y') + " key";
  s.Write("src/a.c", "int f(void)\r\n{\r\n  \x95\x5C\x8E\xA6 \"q\" = key;\r\n" + longLine + "\r\n}\r\n");
  const std::string src = s.Dir() + "/src";
  CliRun run = Cli(s, "search " + src + " -k c --json other -E 'k.y'");
  ASSERT_EQ(run.status, 0);
  const auto lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 2u);
  QJsonParseError error{};
  const QJsonObject first = QJsonDocument::fromJson(QByteArray::fromStdString(lines[0]), &error).object();
  ASSERT_EQ(error.error, QJsonParseError::NoError) << lines[0];
  EXPECT_EQ(first["type"].toString(), "match");
  EXPECT_EQ(first["path"].toString().toStdString(), src + "/a.c");
  EXPECT_EQ(first["line"].toInt(), 3);
  EXPECT_EQ(first["keyword"].toInt(), 1);
  EXPECT_EQ(first["function"].toString(), "f");
  const QString text = first["text"].toString();
  EXPECT_EQ(text, QString::fromUtf8("  表示 \"q\" = key;"));
  const QJsonObject columns = first["columns"].toObject();
  const QJsonArray chars = columns["chars"].toArray(), bytes = columns["bytes"].toArray(),
                   cp932 = columns["cp932"].toArray();
  // chars offsets index the decoded QString in UTF-16 units, while bytes offsets index that text's
  // UTF-8 form; both must cut out exactly "key".
  EXPECT_EQ(text.mid(chars[0].toInt(), chars[1].toInt() - chars[0].toInt()), "key");
  const QByteArray utf8 = text.toUtf8();
  EXPECT_EQ(utf8.mid(bytes[0].toInt(), bytes[1].toInt() - bytes[0].toInt()), "key");
  // cp932 offsets count the file's own bytes: two spaces, four bytes for the two letters, then `
  // "q" = ` (7 bytes) give 2+4+7 = 13, and the three letters of key end at 16.
  EXPECT_EQ(cp932[0].toInt(), 13);
  EXPECT_EQ(cp932[1].toInt(), 16);
  // The whole line, not the cut text a saved row keeps.
  const QJsonObject second = QJsonDocument::fromJson(QByteArray::fromStdString(lines[1])).object();
  EXPECT_EQ(second["text"].toString().toStdString(), longLine);
  // 300 'y' characters and one space put key at character 301 of the full line.
  EXPECT_EQ(second["columns"].toObject()["chars"].toArray()[0].toInt(), 301);
}

}  // namespace
