#pragma once
// The program's resource numbers: strings, dialogs and controls; the command
// numbers are shared with the views and dialogs.
#include "framework/ProgramCommands.h"

enum : unsigned {
  // Strings.
  IDS_OLE_INIT_FAILED = 116,
  IDS_ENGINE_VERSION = 117,
  IDR_MAINFRAME = 128,  // also the program title, the default menu and the tool bar
  IDR_EDITTEXT = 129,
  IDR_KEYLIST = 130,
  IDR_FUNCLIST = 131,
  IDR_FUNCTREE = 132,
  IDB_ITEM_IMAGES = 134,
  IDB_KIND_IMAGES = 135,
  IDS_LABEL_TEXT = 60001,
  IDS_LABEL_FUNCLIST = 60002,
  IDS_LABEL_FUNCTREE = 60003,
  IDS_LABEL_KEYLIST = 60004,
  IDS_TEXT_STATUS = 60005,
  IDS_NEW_DESCRIPTION = 60013,  // + 1 + item
  IDS_KIND_NAME = 60017,        // + item
  IDS_FIND_FUNCTION = 60024,
  IDS_FIND_KEYWORD = 60025,
  IDS_FUNCLIST_COLUMN = 60027,  // .. 60034
  IDS_KEYLIST_COLUMN = 60045,   // .. 60050
  IDS_TEXT_NOT_FOUND = 60073,
  IDS_NOT_BUILT = 60500,
  IDS_TEXT_CANNOT_ENCODE = 60501,

  // Dialogs and their controls.
  IDD_ABOUTBOX = 100,
  IDD_CSV_IMPORT = 102,
  IDD_NEW_SEARCH = 103,
  IDD_JUMP_LINE = 104,
  IDC_JUMP_LAST = 1008,
  IDC_INCLUDE_SELECTION = 1012,
  IDC_DESCRIPTION = 1029,
  IDC_LINE_NUMBER = 1024,
  IDC_KIND_LIST = 1033,
  IDC_ADD_TO_ACTIVE = 1037,
  IDC_CREATE_NEW = 1042,
  IDC_LINE_LABEL = 1049,
};
