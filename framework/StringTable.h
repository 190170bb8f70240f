#pragma once
// The program's string table: every text shown to the user, by id, in CP932.
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace ids {
enum : unsigned {
  // The program's own texts.
  MaskCpp = 60007,  // the six masks of the search dialogs, 60007..60012
  MaskVisualBasic = 60008,
  MaskJava = 60009,
  FuncSearchTitle = 60018,
  FuncStructureTitle = 60019,
  FindFunctionTitle = 60024,
  FunctionCount = 60038,
  NoFolderGiven = 60039,
  NoSuchFolder = 60040,
  NoMaskGiven = 60041,
  FileKindFirst = 60020,  // + FileKind
  NoConditions = 60042,
  NoKeyword = 60043,
  ReplaceFindColumn = 60053,
  ReplaceWithColumn = 60054,
  ConditionColumn = 60055,
  OutOfMemory = 60057,
  OutputWordFound = 60058,
  OutputWordNext = 60059,
  OutputWordPrevious = 60060,
  OutputWordSecondNext = 60061,
  OutputWordSecondPrevious = 60062,
  UnexpectedSearchError = 60063,
  BrowseFolderTitle = 60064,
  FileInUse = 60065,
  ListingCount = 60066,
  ListingFiles = 60067,
  SearchingFile = 60068,
  SearchStarting = 60069,
  NotFound = 60073,
  GlobalScope = 60074,
  NoStructureSources = 60075,
  TabConditions = 60071,
  TabOutputWord = 60072,
  DoneOfTotal = 60077,
  RemainingTime = 60078,
  FuncSearchCaption = 60079,
  KeywordSearchCaption = 60080,
  StructureSearchCaption = 60081,
  DisplayLimitRows = 60082,
  FuncTreeLimit = 60084,
  DisplayLimitDocuments = 60085,
  NoReplaceChecked = 60086,
  ReplaceSearchError = 60087,
  ReplaceCannotOpen = 60088,
  ReplaceSummary = 60089,
  AskCreateFolder = 60090,
  CannotCreateFolder = 60091,
  NoSaveFolder = 60092,
  SaveFolderPrompt = 60093,
  NothingToReplace = 60094,
  // Texts of this program's own additions (605xx: 60500.. app, 60510.. views,
  // 60520.. dialogs, 60540.. replace).
  NoCp932Form = 60520,
  EmptyKeywordsSkipped = 60521,  // condition-set lines without a keyword
  CsvFilter = 60510,
  CallGraphFilter = 60511,
  NoDotProgram = 60512,
  DotFailed = 60513,
  DrawingCallGraph = 60514,
  ListCut = 60517,            // a list's caption or status, cut at the display limit
  CallGraphTitle = 60518,     // the call graph export dialog and its choices
  CallGraphAll = 60519,
  CallGraphClass = 60526,
  CallGraphCallees = 60527,
  CallGraphDepth = 60528,
  DisplayLimitTitle = 60505,  // the display limit setting
  DisplayLimitLabel = 60506,
  DisplayLimitMemory = 60507,
  KeepSubfolders = 60545,     // save replaced files below the search folder's layout
  SameFileNames = 60540,  // replaced files that would meet in one folder
  // 60550..: what the file listing leaves out.
  ExcludeMaskLabel = 60550,
  ExcludeMaskTip = 60551,
  // 60560..: the text view's status and the files a search skipped.
  EncodingCp932 = 60560,
  EncodingUtf8 = 60561,
  EncodingUtf16Le = 60562,
  EncodingUtf16Be = 60563,
  EncodingWithBom = 60564,
  LineEndCrLf = 60565,
  LineEndLf = 60566,
  LineEndCr = 60567,
  LineEndMixed = 60568,
  LineEndNone = 60569,
  EncodingPane = 60570,
  SkippedCount = 60571,  // added to a result list's status text
  SkipNameHasNoCp932Form = 60572,
  SkipUnreadable = 60573,
  SkipNotText = 60574,
  SkippedTitle = 60575,
  SkippedHeading = 60576,
  SkippedFileColumn = 60577,
  SkippedReasonColumn = 60578,
  SkippedCopyButton = 60579,
  SkipTooLarge = 60580,
  SkipChanged = 60590,  // shrank while read, and again when read once more
  SkipTooLong = 60591,  // a line too long to search in one piece
  // 60600..: the keyword dialog's option marks, incomplete lists, the window.
  ConditionOptionsColumn = 60600,
  OptionMarkWildcard = 60601,  // one mark per option, in the options page's order
  OptionMarkWholeWord = 60602,
  OptionMarkIgnoreCase = 60603,
  OptionMarkIgnoreWidth = 60604,
  OptionMarkSkipComments = 60605,
  OutputWordMarkNext = 60606,  // + output word - 1
  ListStopped = 60610,         // a list's caption or status, its search stopped
  // 60700..: the search index.
  IndexTitle = 60700,
  IndexListing = 60701,
  IndexReading = 60702,
  IndexDone = 60703,
  IndexStopped = 60704,
  IndexFailed = 60705,
  IndexNone = 60706,
  IndexState = 60707,
  IndexChooseFolder = 60708,
  IndexTip = 60709,
  IndexAgeMinutes = 60710,
  IndexAgeHours = 60711,
  IndexAgeDays = 60712,
  // 60630..: regular expressions, previews, history and hand-off.
  RegexOption = 60630,
  RegexNoWidthTip = 60631,
  RegexInvalid = 60632,
  DiffButton = 60633,
  DiffTitle = 60634,
  EditorFailed = 60635,
  EditorSettingTitle = 60636,
  EditorSettingLabel = 60637,
  SkipBrokenLink = 60611,      // more reasons a listed file was not searched
  SkipLinkLoop = 60612,
  SkipNotRegular = 60613,
  TreeCapped = 60614,          // a function structure's status, its tree cut at its limit
  TreeLimitLabel = 60615,      // the tree limit beside the display limit
  DisplayLimitOthers = 60616,  // added to 60082: the rows other documents show
  ListCutOthers = 60617,       // 60517 with the rows other documents showed
  NoDefinitionInList = 60618,  // F11 on a function the function list does not define
  OptionMarkRegex = 60619,     // the regular-expression option's mark in the condition list
  SizeLimitLabel = 60640,      // the keyword search's size limit field
  SizeLimitTip = 60641,
  BadSizeLimit = 60642,        // a size limit that is no such size
  ViewExclusionsPrefix = 60643,  // the line that states the View menu's exclusions
  ViewExcludesIgnoreFiles = 60644,
  ViewExcludesHidden = 60645,
  ViewExcludesNothing = 60646,
  ViewExclusionsSeparator = 60647,
  ViewExclusionsTip = 60648,
  HistoryDropDownTip = 60650,   // the arrow of a search dialog's box that lists what was typed before
  TitleTipFolder = 60651,       // a result list's title tip: what its search was
  TitleTipSubFolders = 60652,
  TitleTipFiles = 60653,
  TitleTipExcluded = 60654,
  TitleTipSizeLimit = 60655,
  TitleTipKeywords = 60656,
  TitleTipListFile = 60657,
  TitleTipExclusionsUnknown = 60658,

  // The framework's texts.
  FailedToOpenDoc = 0xF101,
  FileGeneric = 0xF181,
  FileNotFound = 0xF182,
  FileAccessDenied = 0xF185,
  FileDiskFull = 0xF18D,
  ArchiveBadFormat = 0xF1A3,
  IdleMessage = 0xE001,
  OpenFileTitle = 0xF000,
  SaveFileTitle = 0xF001,
  AllFilter = 0xF002,
  InvalidFileName = 0xF100,
  FailedToSaveDoc = 0xF102,
  AskToSave = 0xF103,
  FailedToCreateDoc = 0xF104,
  ParseInt = 0xF110,
  ParseIntRange = 0xF112,

  // Buttons and labels of the platform's standard dialogs.
  ButtonOk = 62001,
  ButtonCancel = 62002,
  ButtonYes = 62003,
  ButtonNo = 62004,
  ButtonRetry = 62005,
  FindTitle = 62010,
  ReplaceTitle = 62011,
  FindWhat = 62012,
  ReplaceWith = 62013,
  FindWholeWord = 62014,
  FindMatchCase = 62015,
  FindDirection = 62016,
  FindUp = 62017,
  FindDown = 62018,
  FindNextButton = 62019,
  ReplaceButton = 62020,
  ReplaceAllButton = 62021,
  ButtonClose = 62022,
};
}  // namespace ids

struct StringTableEntry {
  unsigned id;
  const char* utf8;  // the text as written in the source
};

// All entries.
std::span<const StringTableEntry> StringTableEntries();

// The CP932 text of id; empty for an id the table does not hold.
const std::string& LoadString(unsigned id);

// Fills a printf-like pattern: %d and %s take the arguments in turn, %1..%9
// name one by position, %% is a percent sign. Arguments are already text.
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args);

inline std::string FormatString(unsigned id, std::initializer_list<std::string_view> args) {
  return FormatText(LoadString(id), args);
}
