#pragma once
// The program's own command numbers and the context menus, used by the views, the dialogs and the
// application alike.
enum : unsigned {
  ID_JUMP_TO_HIT = 30002,
  ID_JUMP_TO_DEFINITION = 30003,
  ID_JUMP_TO_LINE = 30004,
  ID_SEARCH_AGAIN = 30005,
  ID_SORT = 30007,
  ID_CLOSE_ALL = 30008,
  ID_WRITE_CSV = 30009,
  ID_READ_CSV = 30010,
  ID_FUNC_SEARCH = 30014,
  ID_FUNC_STRUCTURE_SEARCH = 30015,
  ID_KEYWORD_SEARCH = 30016,
  ID_SEARCH_SELECTED_WORDS = 30017,
  ID_SAVE_ALL = 30018,
  ID_INDICATOR_STATUS = 30019,
  ID_HELP_MANUAL = 30021,
  ID_MULTI_REPLACE = 30022,
  ID_EXPORT_CALL_GRAPH = 30023,
  ID_DETECT_ENCODING = 30100,  // reading of searched files: detected, or CP932 for all
  ID_DISPLAY_LIMIT = 30101,    // the setting of the display limit
  ID_HONOUR_IGNORE_FILES = 30102,  // listings leave out what .gitignore/.ignore files name
  ID_SKIP_HIDDEN = 30103,          // listings leave out names starting with '.'
  ID_VIEW_LINE_NUMBERS = 30110,  // the text windows' line-number gutter
  ID_SKIPPED_FILES = 30111,      // the files a search left out, with the reasons
  ID_INDICATOR_ENCODING = 30112,  // status pane: a text file's encoding and line ends
  // Handing the current file to the desktop, and the settings for it.
  ID_OPEN_IN_EDITOR = 30120,
  ID_COPY_FULL_PATH = 30121,
  ID_OPEN_CONTAINING_FOLDER = 30122,
  ID_EDITOR_SETTING = 30123,
  ID_VIEW_PREVIEW = 30124,  // the preview pane under the result lists
  ID_BUILD_INDEX = 30130,  // build or update the search index of a folder

  // The views' context menus: popups "SearchList", "FuncTree", "EditText".
  IDR_CONTEXT_MENUS = 133,
};
