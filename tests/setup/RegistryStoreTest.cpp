// The registry store of our own: keys as paths, string values, one file per root.
#include <gtest/gtest.h>

#include "SetupTestSupport.h"
#include "platform/RegistryStore.h"

namespace {

using platform::RegistryRoot;
using platform::RegistryStore;

// A second store on the same folder must read back what the first wrote, even with quotes,
// backslashes, a newline and brackets; the third write, whose key and value name differ only in
// case, must replace the first, and a trailing backslash on the key must not matter.
TEST(RegistryStore, ValuesRoundTripThroughTheFile) {
  TempHome home;
  RegistryStore store(home / "reg");
  const std::string tricky = "say \"hi\"\\path\nnext line = [x]";
  ASSERT_TRUE(store.SetString(RegistryRoot::CurrentUser, "Software\\A", "Name \"q\"", tricky));
  ASSERT_TRUE(store.SetString(RegistryRoot::CurrentUser, "Software\\A", "", "default"));
  ASSERT_TRUE(store.SetString(RegistryRoot::CurrentUser, "SOFTWARE\\a", "name \"Q\"", tricky + "!"));

  RegistryStore again(home / "reg");
  std::string v;
  ASSERT_TRUE(again.GetString(RegistryRoot::CurrentUser, "software\\A\\", "NAME \"q\"", &v));
  EXPECT_EQ(v, tricky + "!");
  ASSERT_TRUE(again.GetString(RegistryRoot::CurrentUser, "Software\\A", "", &v));
  EXPECT_EQ(v, "default");
  // Only the root that was written gets a file: the LocalMachine read fails and its .reg file is
  // never made.
  EXPECT_FALSE(again.GetString(RegistryRoot::LocalMachine, "Software\\A", "", &v));
  EXPECT_TRUE(again.KeyExists(RegistryRoot::CurrentUser, "Software"));  // keys above are made too
  EXPECT_FALSE(Exists(home / "reg/HKEY_LOCAL_MACHINE.reg"));
}

// Deletion matches key names case-insensitively and takes everything below the key, but
// "Korvane2", which merely starts the same, the sibling and the parent must survive; a missing
// key, an empty path and a lone backslash return false.
TEST(RegistryStore, DeleteTreeTakesSubkeysButNotNeighbours) {
  TempHome home;
  RegistryStore store(home / "reg");
  const auto lm = RegistryRoot::LocalMachine;
  store.SetString(lm, "SOFTWARE\\B\\Korvane\\Setup\\Deep", "x", "1");
  store.SetString(lm, "SOFTWARE\\B\\Korvane2", "x", "2");
  ASSERT_TRUE(store.CreateKey(lm, "SOFTWARE\\B\\Other"));

  EXPECT_TRUE(store.DeleteTree(lm, "software\\b\\korvane"));
  EXPECT_FALSE(store.KeyExists(lm, "SOFTWARE\\B\\Korvane\\Setup\\Deep"));
  EXPECT_FALSE(store.KeyExists(lm, "SOFTWARE\\B\\Korvane"));
  EXPECT_TRUE(store.KeyExists(lm, "SOFTWARE\\B\\Korvane2"));
  EXPECT_TRUE(store.KeyExists(lm, "SOFTWARE\\B\\Other"));
  EXPECT_TRUE(store.KeyExists(lm, "SOFTWARE\\B"));

  EXPECT_FALSE(store.DeleteTree(lm, "SOFTWARE\\B\\Korvane"));  // already gone
  EXPECT_FALSE(store.DeleteTree(lm, ""));                      // never the whole root
  EXPECT_FALSE(store.DeleteTree(lm, "\\"));
  EXPECT_TRUE(store.KeyExists(lm, "SOFTWARE\\B\\Other"));
}

// A root file with a line that is neither a key header nor a value must make SetString fail and
// stay byte-for-byte unchanged.
TEST(RegistryStore, AFileItCannotReadIsNotOverwritten) {
  TempHome home;
  RegistryStore store(home / "reg");
  WriteFile(store.RootFile(RegistryRoot::Users), "[Key]\nnot a value line\n");
  EXPECT_FALSE(store.SetString(RegistryRoot::Users, "Key", "a", "b"));
  EXPECT_EQ(ReadFile(store.RootFile(RegistryRoot::Users)), "[Key]\nnot a value line\n");
}

}  // namespace
