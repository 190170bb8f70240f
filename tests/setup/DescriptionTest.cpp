// Installation description files: reading them, and carrying out and undoing
// what they list (copies, shortcuts, registry entries) in a home of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "SetupTestSupport.h"
#include "platform/ProfileFile.h"
#include "platform/RegistryStore.h"
#include "setup/InstallDescription.h"
#include "setup/SetupStrings.h"

namespace {

using platform::RegistryRoot;

// A complete install-info section with all six values present and non-empty.
const char kInfo[] =
    "[Install Info]\nAppFile=korvane\nDefaultDir=Korvane\nGroupName=Korvane\nAppName=Korvane\nCompany=Brelmor\n"
    "Version=2.00\n";

struct InfoCase {
  const char* name;
  std::string text;
  bool valid;
};

// ReadInstallInfo succeeds only when the section exists and all six keys have a non-empty value.
// Section and key names match in any letter case, blanks around values are dropped, and one pair
// of surrounding quotes is removed; a value that is empty after that counts as missing. Only the
// first copy of the section is read. A file that does not exist also gives false.
TEST(InstallInfo, NeedsTheSectionAndAllSixValues) {
  const InfoCase cases[] = {
      {"complete", kInfo, true},
      {"names in any case, blanks and quotes around values",
       "[INSTALL info]\nappfile = korvane\ndefaultdir=\"Korvane\"\nGROUPNAME=Korvane\nAppName=K\nCompany=B\nVERSION=2\n",
       true},
      {"section missing", "[Files]\nFile1=a,b\n", false},
      {"a later repeat of the section does not fill a gap",
       "[Install Info]\nAppFile=\nDefaultDir=b\nGroupName=c\nAppName=d\nCompany=e\nVersion=1\n[Install Info]\nAppFile=a\n",
       false},
      {"Version empty", "[Install Info]\nAppFile=a\nDefaultDir=b\nGroupName=c\nAppName=d\nCompany=e\nVersion=\n", false},
      {"Company missing", "[Install Info]\nAppFile=a\nDefaultDir=b\nGroupName=c\nAppName=d\nVersion=1\n", false},
      {"quotes only", "[Install Info]\nAppFile=\"\"\nDefaultDir=b\nGroupName=c\nAppName=d\nCompany=e\nVersion=1\n", false},
  };
  // One home serves all the cases; each case overwrites Setup.inf before reading it again.
  TempHome home;
  for (const InfoCase& c : cases) {
    WriteFile(home / "Setup.inf", c.text);
    InstallInfo info;
    EXPECT_EQ(InstallDescription::ReadInstallInfo(home / "Setup.inf", &info), c.valid) << c.name;
  }
  InstallInfo info;
  EXPECT_FALSE(InstallDescription::ReadInstallInfo(home / "missing.inf", &info));
}

// Over-long values are cut to fixed byte counts rather than refused: 400 characters become 259 for
// AppFile and 254 for AppName, and the 43-character version becomes 29.
TEST(InstallInfo, ValuesAreCutAtTheirLimits) {
  TempHome home;
  const std::string longText(400, 'x');
  WriteFile(home / "Setup.inf", "[Install Info]\nAppFile=" + longText + "\nDefaultDir=d\nGroupName=g\nAppName=" +
                                    longText + "\nCompany=c\nVersion=1.0" + std::string(40, '0') + "\n");
  InstallInfo info;
  ASSERT_TRUE(InstallDescription::ReadInstallInfo(home / "Setup.inf", &info));
  EXPECT_EQ(info.appFile.size(), 259u);
  EXPECT_EQ(info.appName.size(), 254u);
  EXPECT_EQ(info.version.size(), 29u);
  // A cut never splits a character.
  EXPECT_EQ(platform::ProfileFile::Truncate("ab\xE3\x81\x82", 4), "ab");
}

// Entries are read as File1, File2 and so on until the first missing number, so File6 being absent
// hides File7. An entry with fewer than two fields (File2) is skipped without ending the list.
// Fields are source, destination, kind and title, with blanks trimmed. The title keeps any later
// commas. A missing or non-numeric kind is neither 0 nor 1. Four entries result: FILE1, File3,
// File4 and File5.
TEST(DescriptionLists, FilesStopAtTheFirstGapAndSkipIncompleteEntries) {
  TempHome home;
  WriteFile(home / "Setup.inf",
            "[files]\n"
            "FILE1=korvane, korvane ,0,Korvane\n"
            "File2=only-source\n"
            "File3=help/manual.html,help/manual.html,1,Help, with a comma\n"
            "File4=nokind,nokind\n"
            "File5=x,y,z,Not a number\n"
            "File7=after-the-gap,after\n");
  InstallDescription d;
  EXPECT_TRUE(d.ReadLists(home / "Setup.inf", home / "dist", home / "opt/Korvane"));
  ASSERT_EQ(d.Files().size(), 4u);
  const FileEntry& first = d.Files()[0];
  EXPECT_EQ(first.SourcePath(), home / "dist/korvane");
  EXPECT_EQ(first.DestinationPath(), home / "opt/Korvane/korvane");
  EXPECT_EQ(first.kind, 0);
  EXPECT_EQ(first.title, "Korvane");
  // A folder part in the destination name is kept under the installation folder as the entry's
  // destination folder.
  EXPECT_EQ(d.Files()[1].destFolder, home / "opt/Korvane/help");
  EXPECT_EQ(d.Files()[1].title, "Help, with a comma");
  EXPECT_EQ(d.Files()[2].destName, "nokind");
  EXPECT_NE(d.Files()[2].kind, 0);
  EXPECT_NE(d.Files()[2].kind, 1);
  EXPECT_EQ(d.Files()[3].destName, "y");
  EXPECT_NE(d.Files()[3].kind, 0);
}

// A NUL byte would end the name where the system reads it, after the
// inside-the-folder test; ".." may not lead out of either folder.
TEST(DescriptionLists, AnEntryLeavingItsFolderRefusesTheWholeList) {
  // If any entry's source or destination contains a NUL byte, or resolves outside its folder or to
  // the folder itself, ReadLists returns false and leaves both the file list and the registry list
  // empty, not only without that entry. A ".." that stays inside is accepted.
  const struct {
    const char* name;
    std::string files;
    bool valid;
  } cases[] = {
      {"NUL in the destination", std::string("File2=a,..") + '\0' + "x\n", false},
      {"NUL in the source", std::string("File2=a") + '\0' + "/../../x,b\n", false},
      {"source outside", "File2=../secret,b\n", false},
      {"source outside through a subfolder", "File2=help/../../secret,b\n", false},
      {"destination outside", "File2=a,../../outside\n", false},
      {"destination is the folder itself", "File2=a,sub/..\n", false},
      {"\"..\" that stays inside", "File2=help/../a,sub/../b\n", true},
  };
  for (const auto& c : cases) {
    TempHome home;
    // A valid File1 and a registry section surround the case's entry, so the emptying of both
    // lists can be seen.
    WriteFile(home / "Setup.inf", "[Files]\nFile1=korvane,korvane,0,Korvane\n" + c.files +
                                      "[Current User]\nKey1=Software\\B\n");
    InstallDescription d;
    EXPECT_EQ(d.ReadLists(home / "Setup.inf", home / "dist", home / "opt/Korvane"), c.valid) << c.name;
    EXPECT_EQ(d.Files().size(), c.valid ? 2u : 0u) << c.name;
    EXPECT_EQ(d.Registry().size(), c.valid ? 1u : 0u) << c.name;
  }
}

// Of the 300 consecutive entries, only the first 255 are kept.
TEST(DescriptionLists, AtMost255Files) {
  TempHome home;
  std::string text = "[Files]\n";
  for (int n = 1; n <= 300; ++n) text += "File" + std::to_string(n) + "=f" + std::to_string(n) + ",f\n";
  WriteFile(home / "Setup.inf", text);
  InstallDescription d;
  d.ReadLists(home / "Setup.inf", home.Path(), home / "opt");
  EXPECT_EQ(d.Files().size(), 255u);
}

// The registry sections are read in a fixed order, whatever their order in the file: Class Root,
// Current User, Local Machine, then Users. Current Config is not read, which is why there are
// 1+1+2+1 = 5 entries. Every %INSTDIR% is replaced by the installation folder. A key without a
// value gives empty data, and Key4 is lost after the gap at Key3.
TEST(DescriptionLists, RegistrySectionsInTheirOrderWithTheFolderReplaced) {
  TempHome home;
  WriteFile(home / "Setup.inf",
            "[Users]\nKey1=U\n"
            "[Current Config]\nKey1=ignored\n"
            "[Local Machine]\nKey1=SOFTWARE\\B\\K\nName1=Path\nValue1=%INSTDIR%;%INSTDIR%/bin\n"
            "Key2=SOFTWARE\\B\\K\\Empty\n"
            "Key4=after-the-gap\n"
            "[Current User]\nKey1=Software\\B\nName1=\nValue1=plain\n"
            "[Class Root]\nKey1=.kls\nValue1=%INSTDIR%\n");
  InstallDescription d;
  d.ReadLists(home / "Setup.inf", home.Path(), "/opt/K");
  const auto& r = d.Registry();
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[0].root, RegistryRoot::ClassesRoot);
  EXPECT_EQ(r[0].data, "/opt/K");
  EXPECT_EQ(r[1].root, RegistryRoot::CurrentUser);
  // An empty Name is kept as an empty name, not treated as a missing entry.
  EXPECT_EQ(r[1].name, "");
  EXPECT_EQ(r[2].root, RegistryRoot::LocalMachine);
  EXPECT_EQ(r[2].data, "/opt/K;/opt/K/bin");
  EXPECT_EQ(r[3].key, "SOFTWARE\\B\\K\\Empty");
  EXPECT_EQ(r[3].data, "");
  EXPECT_EQ(r[4].root, RegistryRoot::Users);
}

// 240 characters plus the 29-character folder is 269 after the replacement. That entry is dropped,
// but reading goes on, so Key2 is still listed.
TEST(DescriptionLists, DataTooLongAfterTheReplacementIsLeftOut) {
  TempHome home;
  WriteFile(home / "Setup.inf", "[Current User]\nKey1=A\nValue1=" + std::string(240, 'v') + "%INSTDIR%\nKey2=B\n");
  InstallDescription d;
  d.ReadLists(home / "Setup.inf", home.Path(), "/opt/Korvane with a long name");
  ASSERT_EQ(d.Registry().size(), 1u);
  EXPECT_EQ(d.Registry()[0].key, "B");
}

// Each CopyFile call creates only the last missing folder level: the first makes Korvane, the
// second makes Korvane/help. The permission bits are copied with the contents, and success shows
// no message.
TEST(CopyFile, CreatesOneFolderLevelAndKeepsTheMode) {
  TempHome home;
  WriteFile(home / "dist/prog", "#!/bin/sh\n", true);
  WriteFile(home / "dist/help/manual.html", "<html>");
  WriteFile(home / "Setup.inf", "[Files]\nFile1=prog,prog\nFile2=help/manual.html,help/manual.html\n");
  InstallDescription d;
  d.ReadLists(home / "Setup.inf", home / "dist", home / "Korvane");
  MessageRecorder messages;
  ASSERT_TRUE(d.CopyFile(0));
  ASSERT_TRUE(d.CopyFile(1));
  EXPECT_TRUE(messages.texts.empty());
  struct stat st {};
  ASSERT_EQ(stat((home / "Korvane/prog").c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IXUSR);
  EXPECT_EQ(ReadFile(home / "Korvane/help/manual.html"), "<html>");
  // Copying again replaces the file.
  WriteFile(home / "dist/prog", "#!/bin/sh\nexit 0\n", true);
  ASSERT_TRUE(d.CopyFile(0));
  EXPECT_EQ(ReadFile(home / "Korvane/prog"), "#!/bin/sh\nexit 0\n");
}

TEST(CopyFile, FailuresSayWhy) {
  TempHome home;
  WriteFile(home / "dist/prog", "x");
  WriteFile(home / "Setup.inf", "[Files]\nFile1=prog,prog\nFile2=absent,absent\n");
  {
    // The installation folder's parent does not exist: only one level is made.
    InstallDescription d;
    // Both "no" and "such" are missing, so creating the installation folder fails with the folder
    // message, and nothing is created on the way.
    d.ReadLists(home / "Setup.inf", home / "dist", home / "no/such/Korvane");
    MessageRecorder messages;
    EXPECT_FALSE(d.CopyFile(0));
    EXPECT_EQ(messages.texts, std::vector<std::string>{Message(setupids::FolderFailed)});
    EXPECT_FALSE(Exists(home / "no"));
  }
  {
    InstallDescription d;
    d.ReadLists(home / "Setup.inf", home / "dist", home / "Korvane");
    MessageRecorder messages;
    EXPECT_TRUE(d.CopyFile(0));
    EXPECT_FALSE(d.CopyFile(1));
    EXPECT_EQ(messages.texts, std::vector<std::string>{Message(setupids::CopyFailed)});
    // A failed copy leaves no file under the .setup-new name at the destination.
    EXPECT_EQ(home.Tree().count("Korvane/absent.setup-new"), 0u);
  }
}

// Kind 0 gets a menu entry in the group folder and a desktop entry; kind 1 gets only a menu entry;
// kind 2 gets neither, and neither does an entry with no title. The desktop folder comes from the
// user-dirs file, with $HOME expanded. Each entry's Exec holds the quoted program path and its
// Path holds the program's folder.
TEST(Shortcuts, MenuGroupAndDesktopByKind) {
  TempHome home;
  // The desktop folder as the user's folder settings name it.
  WriteFile(home / ".config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
  WriteFile(home / "Setup.inf",
            "[Files]\nFile1=k,korvane,0,Korvane\nFile2=u,Uninstall,1,Korvane アンインストール\n"
            "File3=c,korvane-cli,2,CLI\nFile4=n,notitle,0\n");
  InstallDescription d;
  d.ReadLists(home / "Setup.inf", home / "dist", home / "My Programs/Korvane");
  d.MakeShortcuts(true, true, "Korvane");
  const std::string group = home / ".local/share/applications/Korvane";
  const std::string entry = ReadFile(group + "/Korvane.desktop");
  EXPECT_NE(entry.find("Name=Korvane\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("Exec=\"" + (home / "My Programs/Korvane/korvane") + "\"\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("Path=" + (home / "My Programs/Korvane") + "\n"), std::string::npos) << entry;
  EXPECT_TRUE(Exists(group + "/Korvane アンインストール.desktop"));
  EXPECT_TRUE(Exists(home / "Schreibtisch/Korvane.desktop"));
  EXPECT_FALSE(Exists(home / "Schreibtisch/Korvane アンインストール.desktop"));
  EXPECT_FALSE(Exists(group + "/CLI.desktop"));

  // RemoveShortcuts deletes the whole group folder and the desktop entries it made.
  d.RemoveShortcuts("Korvane");
  EXPECT_FALSE(Exists(group));
  EXPECT_FALSE(Exists(home / "Schreibtisch/Korvane.desktop"));
}

// With no user-dirs file, the desktop folder is Desktop under the home folder. With the menu
// switched off, no group folder is made.
TEST(Shortcuts, OnlyTheChosenPlaces) {
  TempHome home;
  WriteFile(home / "Setup.inf", "[Files]\nFile1=k,korvane,0,Korvane\n");
  InstallDescription d;
  d.ReadLists(home / "Setup.inf", home / "dist", home / "Korvane");
  d.MakeShortcuts(false, true, "Korvane");
  EXPECT_FALSE(Exists(home / ".local/share/applications/Korvane"));
  EXPECT_TRUE(Exists(home / "Desktop/Korvane.desktop"));
  // A group name that leaves the menu folder makes nothing.
  d.MakeShortcuts(true, false, "../../../escaped");
  EXPECT_FALSE(Exists(home / "escaped"));
  EXPECT_FALSE(Exists(home / ".local/escaped"));
}

// Writing stores each entry in the registry store, which keeps one .reg file per root under the
// home's configuration folder. Deleting removes each listed key together with its subkeys, leaving
// the parent key in place. The lower-case repeat of the key finds nothing left and does no harm.
TEST(RegistryList, WrittenThenDeletedWithSubkeys) {
  TempHome home;
  WriteFile(home / "Setup.inf",
            "[Local Machine]\nKey1=SOFTWARE\\Brelmor\\Korvane\\Setup\nName1=Uninstaller\nValue1=%INSTDIR%/Uninstall\n"
            "[Current User]\nKey1=Software\\Brelmor\\Korvane\\Recent\nName1=File1\nValue1=a.kls\n");
  WriteFile(home / "Uninstall.inf",
            "[Local Machine]\nKey1=SOFTWARE\\Brelmor\\Korvane\nKey2=software\\brelmor\\korvane\n"
            "[Current User]\nKey1=Software\\Brelmor\\Korvane\n");
  platform::RegistryStore store(platform::RegistryStore::DefaultFolder());
  InstallDescription install;
  install.ReadLists(home / "Setup.inf", home.Path(), "/opt/Korvane");
  install.WriteRegistry(store);
  std::string value;
  ASSERT_TRUE(store.GetString(RegistryRoot::LocalMachine, "SOFTWARE\\Brelmor\\Korvane\\Setup", "Uninstaller", &value));
  EXPECT_EQ(value, "/opt/Korvane/Uninstall");
  EXPECT_TRUE(Exists(home / ".config/korvane-registry/HKEY_CURRENT_USER.reg"));

  InstallDescription uninstall;
  uninstall.ReadLists(home / "Uninstall.inf", home.Path(), "/opt/Korvane");
  uninstall.DeleteRegistryKeys(store);  // the key listed twice is simply gone the second time
  EXPECT_FALSE(store.KeyExists(RegistryRoot::LocalMachine, "SOFTWARE\\Brelmor\\Korvane\\Setup"));
  EXPECT_FALSE(store.KeyExists(RegistryRoot::CurrentUser, "Software\\Brelmor\\Korvane"));
  EXPECT_TRUE(store.KeyExists(RegistryRoot::LocalMachine, "SOFTWARE\\Brelmor"));
}

}  // namespace
