#pragma once
// Every text setup shows, in one table: the string table by id, and the
// texts of the wizard pages and buttons. Texts are UTF-8.
#include <string>

namespace setupids {
enum : unsigned {
  AskCreateFolder = 2,
  AskUninstall = 3,
  CopyFailed = 4,
  FolderFailed = 5,
  FolderEmpty = 6,
  LauncherFailed = 7,
  ProgramRunning = 8,
  BrowseTitle = 9,
  DescriptionMissing = 10,
  SetupCaption = 11,
  WindowTitle = 12,
  MakingShortcuts = 18,
  UninstallCaption = 20,
  RemovingShortcuts = 21,
  UpdatingRegistry = 22,
  TakeOverFailed = 23,

  // Texts of the wizard pages (page number * 100 + line).
  WelcomeText = 10601,
  WelcomeContinue = 10602,
  FolderText = 10701,
  FolderLabel = 10702,
  FolderBrowse = 10703,
  ShortcutText = 10801,
  ShortcutStartMenu = 10802,
  ShortcutDesktop = 10803,
  DoneText = 10901,
  ReadyText = 11001,
  ReadyContinue = 11002,
  CopyingText = 11101,
  UninstallingText = 11201,
  UninstalledText = 11301,

  // The wizard's own buttons.
  ButtonBack = 20001,
  ButtonNext = 20002,
  ButtonFinish = 20003,
  ButtonCancel = 20004,
};
}  // namespace setupids

// The UTF-8 text of id; empty for an id the table does not hold.
const std::string& SetupText(unsigned id);
