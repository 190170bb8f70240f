/*
 * Holds every user-visible text as a UTF-8 literal keyed by a numeric id, converts the whole table
 * to CP932 once on first lookup, and fills patterns with argument texts. Entries use either named
 * ids from the ids enum or bare numbers, and both share one key space. LoadString and FormatString
 * read through the lazily built map, while StringTableEntries exposes the unconverted source rows.
 * FormatText does not touch the table and works on any pattern, so FormatString is simply a lookup
 * followed by a fill.
 */
#include "framework/StringTable.h"

#include <algorithm>
#include <unordered_map>

#include "platform/CodePage.h"

namespace {

// Texts are written here in UTF-8 and turned into CP932 once, on first use.
constexpr StringTableEntry kEntries[] = {
    {60007, "*.c;*.cpp;*.h"},
    {60008, "*.frm;*.bas"},
    {60009, "*.java;*.h"},
    {60010, "*.txt"},
    {60011, "*.csv"},
    {60012, "*.*"},
    {ids::FunctionCount, "%d個の関数が見つかりました。"},
    {ids::NoFolderGiven, "検索するフォルダを指定して下さい。"},
    {ids::NoSuchFolder, "指定されたフォルダが存在しません。"},
    {ids::NoMaskGiven, "検索するファイルを指定して下さい。"},
    {ids::BrowseFolderTitle, "検索するフォルダを指定してください。"},
    {ids::NotFound, "文字列 '%s' が見つかりません。"},
    {ids::GlobalScope, "ｸﾞﾛｰﾊﾞﾙ"},
    {ids::NoStructureSources,
     "関数階層を検索するための情報が指定されていません。\n"
     "検索するｿｰｽﾌｧｲﾙのﾌｫﾙﾀﾞ、ﾌｧｲﾙの種類、言語を指定して下さい。"},
    {ids::FuncTreeLimit, "関数構造の表示制限 %d 件を超えたため、すべての関数を表示できません。"},
    {ids::OutOfMemory, "メモリ不足のため処理を継続できません。"},
    {ids::OutputWordFound, "検索された単語"},
    {ids::OutputWordNext, "検索された次の単語"},
    {ids::OutputWordPrevious, "検索された前の単語"},
    {ids::OutputWordSecondNext, "検索された次々の単語"},
    {ids::OutputWordSecondPrevious, "検索された前々の単語"},
    {ids::UnexpectedSearchError, "ファイルを検索中に予期せぬエラーが発生しました。"},
    {ids::FileInUse, "%s を開くことができません。他のアプリケーションで使用されています。"},
    {ids::ListingCount, "ファイル数 %d / 合計サイズ %s"},
    {ids::ListingFiles, "検索対象ファイルを調べています。"},
    {ids::SearchingFile, "ファイルを検索中(%d/%d)･･･"},
    {ids::SearchStarting, "ファイルの検索を開始します。"},
    {ids::DoneOfTotal, "%s 中の %s が完了しました"},
    {ids::RemainingTime, "推定残り時間:   %s"},
    {ids::DisplayLimitRows,
     "現在開いているドキュメントの行数が表示制限 %d 行を超えたため、すべての行を表示できません。\n"
     "使用していないドキュメントを閉じてから再度実行してください。"},
    {ids::DisplayLimitDocuments,
     "現在開いているドキュメントの行数が表示制限 %d 行を超えたため、これ以上ドキュメントを開けません。\n"
     "使用していないドキュメントを閉じてから再度実行してください。"},
    {ids::ReplaceFindColumn, "検索する文字列"},
    {ids::ReplaceWithColumn, "置換する文字列"},
    {ids::NoReplaceChecked, "置換する文字列が１つも選択されていません。"},
    {ids::CsvFilter, "ｶﾝﾏｾﾊﾟﾚｰﾀ (*.csv)"},
    {ids::CallGraphFilter, "Graphviz DOT (*.dot);;SVG (*.svg)"},
    {ids::NoDotProgram,
     "ｺｰﾙｸﾞﾗﾌを SVG で保存するには Graphviz の dot ｺﾏﾝﾄﾞが必要です (Debian ﾊﾟｯｹｰｼﾞ graphviz)。\n"
     "ｲﾝｽﾄｰﾙするか、DOT 形式 (*.dot) で保存して下さい。"},
    {ids::DotFailed, "dot ｺﾏﾝﾄﾞがｺｰﾙｸﾞﾗﾌを描けませんでした。\n%s"},
    {ids::DrawingCallGraph, "ｺｰﾙｸﾞﾗﾌを描いています..."},
    {ids::ListCut, "%s (表示制限 %d 行で打ち切り)"},
    {ids::CallGraphTitle, "ｺｰﾙｸﾞﾗﾌの保存"},
    {ids::CallGraphAll, "すべての関数(&A)"},
    {ids::CallGraphClass, "選択したｸﾗｽ／ﾓｼﾞｭｰﾙ(&C)"},
    {ids::CallGraphCallees, "選択した関数の呼び出し先(&F)"},
    {ids::CallGraphDepth, "呼び出しの深さ(&D):"},
    {ids::DisplayLimitTitle, "表示行数の上限"},
    {ids::DisplayLimitLabel, "すべての一覧とﾂﾘｰで表示する行数の上限(&L):"},
    {ids::DisplayLimitMemory, "1行あたり約 %d ﾊﾞｲﾄのﾒﾓﾘを使います (上限まで表示すると約 %s MB)。"},
    {ids::KeepSubfolders, "検索したﾌｫﾙﾀﾞからのﾌｫﾙﾀﾞ構成を保つ(&K)"},
    {ids::FailedToOpenDoc, "ﾄﾞｷｭﾒﾝﾄを開くことに失敗しました。"},
    {ids::FileGeneric, "%1 にｱｸｾｽ中に予期しないｴﾗｰが発生しました。"},
    {ids::FileNotFound, "%1 が見つかりませんでした。"},
    {ids::FileAccessDenied, "%1 へのｱｸｾｽは拒否されました。"},
    {ids::FileDiskFull, "%1 の書き込み中にﾃﾞｨｽｸがいっぱいになりました。"},
    {ids::ArchiveBadFormat, "予期しないﾌｧｲﾙ形式です。"},

    // Framework texts of the main window and its documents.
    {ids::IdleMessage, "ﾚﾃﾞｨ"},
    {ids::OpenFileTitle, "開く"},
    {ids::SaveFileTitle, "名前を付けて保存"},
    {ids::AllFilter, "すべてのﾌｧｲﾙ (*.*)"},
    {ids::InvalidFileName, "ﾌｧｲﾙ名が正しくありません。"},
    {ids::FailedToSaveDoc, "ﾄﾞｷｭﾒﾝﾄの保存に失敗しました。"},
    {ids::AskToSave, "%1 への変更を保存しますか?"},
    {ids::FailedToCreateDoc, "ﾄﾞｷｭﾒﾝﾄの作成に失敗しました。"},
    {ids::ParseInt, "整数を入力してください。"},
    {ids::ParseIntRange, "%1 から %2 までの整数を入力してください。"},
    {59137, "CAP"},
    {59138, "NUM"},
    {59139, "SCRL"},
    {59142, "ｶﾅ"},
    {ids::ButtonOk, "OK"},
    {ids::ButtonCancel, "ｷｬﾝｾﾙ"},
    {ids::ButtonYes, "はい(&Y)"},
    {ids::ButtonNo, "いいえ(&N)"},
    {ids::ButtonRetry, "再試行(&R)"},
    {ids::FindTitle, "検索"},
    {ids::ReplaceTitle, "置換"},
    {ids::FindWhat, "検索する文字列(&N):"},
    {ids::ReplaceWith, "置換後の文字列(&P):"},
    {ids::FindWholeWord, "単語単位で探す(&W)"},
    {ids::FindMatchCase, "大文字と小文字を区別する(&C)"},
    {ids::FindDirection, "検索する方向"},
    {ids::FindUp, "上へ(&U)"},
    {ids::FindDown, "下へ(&D)"},
    {ids::FindNextButton, "次を検索(&F)"},
    {ids::ReplaceButton, "置換して次に(&R)"},
    {ids::ReplaceAllButton, "すべて置換(&A)"},
    {ids::ButtonClose, "閉じる"},

    // Status texts and tool tips of the commands ("status\ntool tip").
    {57600, "新規にﾌｧｲﾙを作成\n新規ﾌｧｲﾙ"},
    {57601, "既存のﾌｧｲﾙを開く\n開く"},
    {57602, "作業中のﾌｧｲﾙを閉じる\n閉じる"},
    {30008, "すべてのﾌｧｲﾙを閉じる\nすべて閉じる"},
    {57603, "作業中のﾌｧｲﾙを保存\n保存"},
    {57604, "作業中のﾌｧｲﾙに名前を付けて保存\n名前をつけて保存"},
    {30018, "すべてのﾌｧｲﾙを保存\nすべて保存"},
    {30010, "CSV形式のﾌｧｲﾙから読込\nCSVﾌｧｲﾙから読込"},
    {30009, "作業中のﾌｧｲﾙをCSV形式で保存\nCSVﾌｧｲﾙへ保存"},
    {57607, "作業中のﾌｧｲﾙを印刷\n印刷"},
    {57609, "印刷ｲﾒｰｼﾞを表示\n印刷ﾌﾟﾚﾋﾞｭｰ"},
    {57606, "ﾌﾟﾘﾝﾀ/印刷設定の変更\nﾌﾟﾘﾝﾀの設定"},
    {57616, "指定のﾌｧｲﾙを開く"},
    {57665, "ｱﾌﾟﾘｹｰｼｮﾝを終了し、ﾌｧｲﾙの保存を指示\n終了"},
    {57643, "直前に行った動作を元に戻す\n元に戻す"},
    {57644, "元に戻した動作をやり直す\nやり直し"},
    {57635, "選択範囲を切り取ってｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存\n切り取り"},
    {57634, "選択範囲をｺﾋﾟｰしてｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存\nｺﾋﾟ-"},
    {57637, "ｸﾘｯﾌﾟﾎﾞｰﾄﾞの内容を貼り付け\n貼り付け"},
    {57632, "選択範囲を消去\n消去"},
    {57642, "ﾌｧｲﾙ全体を選択\nすべて選択"},
    {57636, "検索したｷｰﾜｰﾄﾞを置換\nｷｰﾜｰﾄﾞ置換"},
    {57640, "指定した次の文字列を検索\n次を検索"},
    {57641, "指定した文字列を他の文字列で置換\n置換"},
    {30004, "指定行へｼﾞｬﾝﾌﾟ\nｼﾞｬﾝﾌﾟ"},
    {30002, "検索位置へｼﾞｬﾝﾌﾟ\n検索位置へｼﾞｬﾝﾌﾟ"},
    {30003, "検索した関数の定義位置へｼﾞｬﾝﾌﾟ\n関数定義位置へｼﾞｬﾝﾌﾟ"},
    {30007, "ﾘｽﾄ内の関数の並べ替え\n並べ替え"},
    {30005, "作業中のﾌｧｲﾙの再検索\n再検索"},
    {30022, "複数ﾌｧｲﾙの複数文字列を一括置換\nﾏﾙﾁ置換"},
    {59392, "ﾂｰﾙ ﾊﾞｰの表示/非表示\nﾂｰﾙ ﾊﾞｰの表示/非表示"},
    {59393, "ｽﾃｰﾀｽ ﾊﾞｰの表示/非表示\nｽﾃｰﾀｽ ﾊﾞｰの表示/非表示"},
    {57650, "ｳｨﾝﾄﾞｳを重ねて表示\n重ねて表示"},
    {57651, "ｳｨﾝﾄﾞｳを上下に並べて表示\n上下に並べて表示"},
    {57652, "ｳｨﾝﾄﾞｳを左右に並べて表示\n左右に並べて表示"},
    {30021, "Korvaneのﾍﾙﾌﾟを表示\nKorvaneのﾍﾙﾌﾟ"},
    {30100, "検索するﾌｧｲﾙの文字ｺｰﾄﾞ (Shift_JIS、UTF-8、UTF-16) をﾌｧｲﾙごとに判別; 外すとすべて Shift_JIS\n文字ｺｰﾄﾞの自動判別"},
    {30101, "すべての一覧とﾂﾘｰで表示する行数の上限を設定\n表示行数の上限"},
    {57664, "Korvaneのﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示\nKorvaneのﾊﾞｰｼﾞｮﾝ情報"},
    {30016, "ｷｰﾜｰﾄﾞを指定してﾌｧｲﾙを検索\nｷｰﾜｰﾄﾞ検索"},
    {30017, "選択した単語を元にｷｰﾜｰﾄﾞ検索\n選択した単語を元にｷｰﾜｰﾄﾞ検索"},
    {30014, "ｿｰｽﾌｧｲﾙより関数定義位置を検索\n関数検索"},
    {30015, "ｿｰｽﾌｧｲﾙと関数一覧より関数構造を検索\n関数構造検索"},
    {30023, "関数の呼び出しをｸﾞﾗﾌ (DOT, SVG) で保存: すべて、選択したｸﾗｽ、選択した関数の呼び出し先\nｺｰﾙｸﾞﾗﾌ"},
    {30110, "ﾃｷｽﾄの左に行番号を表示/非表示\n行番号の表示"},
    {30111, "検索しなかったﾌｧｲﾙとその理由を表示\n検索しなかったﾌｧｲﾙ"},

    // The program's own texts.
    {116, "OLE の初期化に失敗しました。OLE ﾗｲﾌﾞﾗﾘが正しいﾊﾞｰｼﾞｮﾝのものか確認してください。"},
    {117, "検索DLLのﾊﾞｰｼﾞｮﾝが異なります。ﾌﾟﾛｸﾞﾗﾑを起動できません。"},
    {128, "Korvane"},
    {129, "\nEditText\nﾃｷｽﾄﾌｧｲﾙ\n\n\n\nﾃｷｽﾄ文書"},
    {130, "\nKeyList\nｷｰﾜｰﾄﾞ検索\nｷｰﾜｰﾄﾞ検索 (*.kls)\n.kls\nKORVANE.KeyList\nKorvane ｷｰﾜｰﾄﾞ検索"},
    {131, "\nFuncList\n関数検索\n関数検索 (*.fls)\n.fls\nKORVANE.FuncList\nKorvane 関数検索"},
    {132, "\nFuncTree\n関数構造検索\n関数構造検索 (*.ftr)\n.ftr\nKORVANE.FuncTree\nKorvane 関数構造検索"},
    {60001, "ﾃｷｽﾄ文書"},
    {60002, "関数一覧"},
    {60003, "関数構造"},
    {60004, "ｷｰﾜｰﾄﾞ一覧"},
    {60005, "選択されている行 %d、桁 %d ： 総行数 %d"},
    {60013, "ﾌｧｲﾙの内容を検索します。\r\n検索の種類には、ｷｰﾜｰﾄﾞ検索、関数検索、関数構造検索があります。\r\nﾘｽﾄでｱｲｺﾝを選択すると、その機能の説明が表示されます。\r\n既存のﾌｧｲﾙを開く場合は、[ｷｬﾝｾﾙ]ﾎﾞﾀﾝをｸﾘｯｸし、[ﾌｧｲﾙ]-[開く]ﾒﾆｭｰを選択して下さい。"},
    {60014, "ｷｰﾜｰﾄﾞを指定してﾌｧｲﾙを検索します。\r\nｷｰﾜｰﾄﾞ検索では、複数のｷｰﾜｰﾄﾞを指定することができます。\r\n以前に検索した結果をｷｰﾜｰﾄﾞとして再検索する場合、検索した結果の中から検索したいｷｰﾜｰﾄﾞを選択した後に、この[新規作成]ﾀﾞｲｱﾛｸﾞを開きます。次に、ﾘｽﾄからｷｰﾜｰﾄﾞ検索を選択し、[選択した単語を検索条件に含める]をﾁｪｯｸして下さい。何も選択されていないと[選択した単語を検索条件に含める]は選択できません。"},
    {60015, "C/C++、Visual Basic、Javaのｿｰｽﾌｧｲﾙから関数定義位置を検索し、関数一覧を作成します。"},
    {60016, "検索した関数一覧を元に関数ﾂﾘｰ構造を作成します。\r\n関数構造を作成するには、最初に関数検索を行い、関数一覧を作成してください。\r\n関数構造検索では、指定された関数一覧に含まれる関数がどの関数で呼び出されているかを検索します。\r\n検索した結果と関数一覧から再度関数構造を作成することもできます。\r\n関数一覧または、検索した結果がｱｸﾃｨﾌﾞされていないとこのｺﾏﾝﾄﾞは使用できません。"},
    {60017, "ｷｰﾜｰﾄﾞ検索"},
    {60018, "関数検索"},
    {60019, "関数構造検索"},
    {60020, "ﾃｷｽﾄﾌｧｲﾙ"},
    {60021, "C/C++ｿｰｽﾌｧｲﾙ"},
    {60022, "Visual Basicｿｰｽﾌｧｲﾙ"},
    {60023, "Javaｿｰｽﾌｧｲﾙ"},
    {60024, "関数の検索"},
    {60025, "ｷｰﾜｰﾄﾞの検索"},
    {60027, "関数名"},
    {60028, "行番号"},
    {60029, "ｸﾗｽ／ﾓｼﾞｭｰﾙ名"},
    {60030, "関数名"},
    {60031, "行数"},
    {60032, "ｽﾃｯﾌﾟ数"},
    {60033, "行の内容"},
    {60034, "検索したﾌｧｲﾙ"},
    {60035, "%d個の関数が選択されています。"},
    {60036, "%d個の関数が見つかりました。"},
    {60039, "検索するフォルダを指定して下さい。"},
    {60040, "指定されたフォルダが存在しません。"},
    {60041, "検索するファイルを指定して下さい。"},
    {60042, "検索条件を指定して下さい。"},
    {60043, "キーワードを指定して下さい。"},
    {60045, "ｷｰﾜｰﾄﾞ"},
    {60046, "行番号"},
    {60047, "ｸﾗｽ／ﾓｼﾞｭｰﾙ名"},
    {60048, "関数名"},
    {60049, "行の内容"},
    {60050, "検索したﾌｧｲﾙ"},
    {60051, "%d個のｷｰﾜｰﾄﾞが選択されています。"},
    {60052, "%d個のｷｰﾜｰﾄﾞが見つかりました。"},
    {60055, "ｷｰﾜｰﾄﾞ"},
    {60071, "条件"},
    {60072, "結果出力"},
    {60073, "文字列 '%s' が見つかりません。"},
    {60079, "関数検索の実行"},
    {60080, "ｷｰﾜｰﾄﾞ検索の実行"},
    {60081, "関数構造検索の実行"},
    {60087, "ファイルを検索中に予期せぬエラーが発生しました。"},
    {60088, "%s を開くことができません。他のアプリケーションで使用されているか、ファイルが存在しません。"},
    {60089, "見つかった %d 箇所中、%d 箇所の置換を行いました。"},
    {60090, "指定されたフォルダが存在しません。\nフォルダを新規作成してもよろしいですか ?"},
    {60091, "指定されたフォルダが作成できません。"},
    {60092, "保存するフォルダを指定して下さい。"},
    {60093, "保存するフォルダを指定してください。"},
    {60094, "指定されたキーワードが見つかりませんでした。"},
    {60500, "この機能はまだ組み込まれていません。"},
    {60501, "%1 の文字コードでは保存できない文字があります。それらの文字を '?' に置き換えて保存しますか?"},
    {ids::NoCp932Form, "Shift_JIS (CP932) で表せない文字が含まれています。"},
    {ids::EmptyKeywordsSkipped, "キーワードが空の条件 %d 件を読み飛ばしました。"},
    {ids::RegexOption, "正規表現(&G)"},
    {ids::RegexNoWidthTip, "正規表現には全角／半角の同一視は使えません。"},
    {ids::RegexInvalid, "正規表現 %1 に誤りがあります。\n%2（位置 %3）"},
    {ids::DiffButton, "差分を表示(&D)"},
    {ids::DiffTitle, "置換の差分"},
    {ids::EditorFailed, "外部エディタを起動できませんでした。\n%1"},
    {ids::EditorSettingTitle, "外部エディタ"},
    {ids::EditorSettingLabel, "コマンド（{file} ファイル、{line} 行、{column} 桁）:"},
    {60531, "ﾌｧｲﾙが見つかりません。"},
    {60532, "ﾌｧｲﾙが検索した時から変更されています。"},
    {ids::ExcludeMaskLabel, "除外するﾌｧｲﾙ/\nﾌｫﾙﾀﾞ(&X):"},
    {ids::ExcludeMaskTip,
     "検索しないﾌｧｲﾙのﾏｽｸを ; で区切って指定します (検索するﾌｧｲﾙと同じ書き方)。\n"
     "末尾が / のﾏｽｸはﾌｫﾙﾀﾞを表し、そのﾌｫﾙﾀﾞの中は検索しません。例: *.min.js;build/;.git/"},
    {ids::EncodingCp932, "Shift_JIS"},
    {ids::EncodingUtf8, "UTF-8"},
    {ids::EncodingUtf16Le, "UTF-16LE"},
    {ids::EncodingUtf16Be, "UTF-16BE"},
    {ids::EncodingWithBom, " (BOM付き)"},
    {ids::LineEndCrLf, "CR+LF"},
    {ids::LineEndLf, "LF"},
    {ids::LineEndCr, "CR"},
    {ids::LineEndMixed, "改行混在 (CR+LF で保存)"},
    {ids::LineEndNone, "改行なし"},
    {ids::EncodingPane, "%1 ／ %2"},
    {ids::SkippedCount, " (検索しなかったﾌｧｲﾙ %d 個)"},
    {ids::SkipNameHasNoCp932Form, "名前を Shift_JIS で表せない"},
    {ids::SkipUnreadable, "読み込めない"},
    {ids::SkipNotText, "ﾃｷｽﾄﾌｧｲﾙではない"},
    {ids::SkippedTitle, "検索しなかったﾌｧｲﾙ"},
    {ids::SkippedHeading, "次の %d 個のﾌｧｲﾙは検索しませんでした。"},
    {ids::SkippedFileColumn, "ﾌｧｲﾙ"},
    {ids::SkippedReasonColumn, "理由"},
    {ids::SkippedCopyButton, "ｺﾋﾟｰ(&C)"},
    {ids::SkipTooLarge, "ｻｲｽﾞの上限を超える"},
    {ids::SkipChanged, "読んでいる間に変わった"},
    {ids::SkipTooLong, "一度に検索できないほど長い行がある"},
    {ids::ConditionOptionsColumn, "ｵﾌﾟｼｮﾝ"},
    {ids::OptionMarkWildcard, "ﾜ"},
    {ids::OptionMarkWholeWord, "単"},
    {ids::OptionMarkIgnoreCase, "大"},
    {ids::OptionMarkIgnoreWidth, "全"},
    {ids::OptionMarkSkipComments, "ｺ"},
    {ids::OptionMarkRegex, "正"},
    {ids::SizeLimitLabel, "ｻｲｽﾞの上限(&M):"},
    {ids::SizeLimitTip, "これより大きいﾌｧｲﾙは検索せず、検索しなかったﾌｧｲﾙに挙げます。\n"
                        "例: 4096, 64K, 10M, 2G (空欄: 上限なし)"},
    {ids::BadSizeLimit, "ｻｲｽﾞの上限は 4096, 64K, 10M, 2G のように指定してください (空欄: 上限なし)。"},
    {ids::ViewExclusionsPrefix, "表示ﾒﾆｭｰの除外: "},
    {ids::ViewExcludesIgnoreFiles, ".gitignore に従う"},
    {ids::ViewExcludesHidden, "隠しﾌｧｲﾙを除く"},
    {ids::ViewExcludesNothing, "なし"},
    {ids::ViewExclusionsSeparator, ", "},
    {ids::ViewExclusionsTip, "表示ﾒﾆｭｰで切り替えます。"},
    {ids::OutputWordMarkNext, "→次"},
    {ids::OutputWordMarkNext + 1, "→前"},
    {ids::OutputWordMarkNext + 2, "→次々"},
    {ids::OutputWordMarkNext + 3, "→前々"},
    {ids::ListStopped, "%s (検索を中止したため途中まで)"},
    {ids::IndexTitle, "インデックス作成／更新"},
    {ids::IndexListing, "ﾌｧｲﾙを一覧しています。"},
    {ids::IndexReading, "ﾌｧｲﾙを読み込んでいます (%1 / %2)。"},
    {ids::IndexDone, "ｲﾝﾃﾞｯｸｽを更新しました。\n%1 個のﾌｧｲﾙのうち %2 個を読み込みました。"},
    {ids::IndexStopped, "ｲﾝﾃﾞｯｸｽの作成を中止しました。以前のｲﾝﾃﾞｯｸｽはそのまま使えます。"},
    {ids::IndexFailed, "ｲﾝﾃﾞｯｸｽを作成できませんでした。\n%s"},
    {ids::IndexNone, "ｲﾝﾃﾞｯｸｽ: なし"},
    {ids::IndexState, "ｲﾝﾃﾞｯｸｽ: %1前"},
    {ids::IndexAgeMinutes, "%1分"},
    {ids::IndexAgeHours, "%1時間"},
    {ids::IndexAgeDays, "%1日"},
    {ids::IndexTip, "%1 個のﾌｧｲﾙのｲﾝﾃﾞｯｸｽ。変更されたﾌｧｲﾙは常に検索します。"},
    {ids::IndexChooseFolder, "ｲﾝﾃﾞｯｸｽを作成するﾌｫﾙﾀﾞを選んで下さい。"},
    {ids::SkipBrokenLink, "ﾘﾝｸ先がない"},
    {ids::SkipLinkLoop, "ﾘﾝｸが循環している"},
    {ids::SkipNotRegular, "通常のﾌｧｲﾙではない (FIFO、ﾃﾞﾊﾞｲｽなど)"},
    {ids::TreeCapped, "%s (表示上限 %d 項目で深い呼び出しを省略)"},
    {ids::TreeLimitLabel, "関数構造の1つのﾂﾘｰに表示する項目数の上限(&T):"},
    {ids::DisplayLimitOthers, "(ほかに開いているドキュメントが %d 行を表示しています。)"},
    {ids::ListCutOthers, "%s (表示制限 %d 行で打ち切り、ほかの文書が %d 行)"},
    {ids::NoDefinitionInList, "関数 %s の定義は関数一覧にありません。"},
    {60540, "次のﾌｧｲﾙは名前が同じため、1つのﾌｫﾙﾀﾞへ保存すると上書きされます。\n上書き保存するか、別々に保存して下さい。\n%s"},
    {ids::HistoryDropDownTip, "以前に指定したものから選びます (Alt+↓)"},
    {ids::TitleTipFolder, "ﾌｫﾙﾀﾞ: %1"},
    {ids::TitleTipSubFolders, "%1 (ｻﾌﾞﾌｫﾙﾀﾞも検索)"},
    {ids::TitleTipFiles, "ﾌｧｲﾙ: %1 (%2)"},
    {ids::TitleTipExcluded, "除外: %1"},
    {ids::TitleTipSizeLimit, "%1 を超えるﾌｧｲﾙ"},
    {ids::TitleTipKeywords, "ｷｰﾜｰﾄﾞ:"},
    {ids::TitleTipListFile, "一覧ﾌｧｲﾙ: %1"},
    {ids::TitleTipExclusionsUnknown, "除外: 一覧ﾌｧｲﾙには記録されません"},
};

// Builds the id-to-CP932 map inside a function-local static, so the conversion runs on the first
// call, and the language guarantees that concurrent first calls initialise it only once. The map
// owns its strings for the rest of the program, which is why LoadString can hand out references
// into it.
const std::unordered_map<unsigned, std::string>& Table() {
  static const std::unordered_map<unsigned, std::string> table = [] {
    std::unordered_map<unsigned, std::string> t;
    // emplace leaves an existing key untouched, so when an id appears more than once in kEntries
    // the earlier row wins; for example ids::NoFolderGiven is 60039, and a bare 60039 row appears
    // further down, so the first row's text is kept. Each text goes through
    // platform::CodePage::FromUtf8 exactly once here.
    for (const StringTableEntry& e : kEntries) t.emplace(e.id, platform::CodePage::FromUtf8(e.utf8));
    return t;
  }();
  return table;
}

}  // namespace

// Returns the compile-time rows themselves, still in UTF-8, without building or touching the
// converted map; the span covers every row, including ids listed twice.
std::span<const StringTableEntry> StringTableEntries() { return kEntries; }

const std::string& LoadString(unsigned id) {
  // A static empty string gives unknown ids a reference that outlives the call, just as references
  // into the static map do; an unknown id therefore reads as an empty text, and FormatString on it
  // yields an empty string.
  static const std::string empty;
  const auto& table = Table();
  auto it = table.find(id);
  return it == table.end() ? empty : it->second;
}

// Walks the pattern byte by byte, copying ordinary bytes and expanding each two-byte '%' sequence.
// %d and %s share one running counter, next, while %1..%9 index args directly and leave that
// counter alone. With args {"3","7"}, "%d / %d" gives "3 / 7", "%2 before %1" gives "7 before 3",
// and "%1 %d" gives "3 3". Nothing checks types: %d inserts the argument text as given.
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  // The result is usually about as long as the pattern, so reserving that size avoids most
  // regrowth; arguments longer than their two-byte markers can still make it grow.
  out.reserve(pattern.size());
  std::size_t next = 0;
  // An index past the end of args yields an empty view, so a pattern that asks for more arguments
  // than were supplied drops the extra markers instead of reading out of range: "%d of %d" with
  // only {"5"} gives "5 of ".
  auto arg = [&](std::size_t i) -> std::string_view {
    return i < args.size() ? *(args.begin() + i) : std::string_view();
  };
  // '%' is never the second byte of a CP932 character, so a byte walk is safe.
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    // A '%' as the very last byte has no marker character after it, so it is copied as is; "100%"
    // stays "100%".
    if (c != '%' || i + 1 == pattern.size()) {
      out += c;
      continue;
    }
    // The pre-increment moves i onto the marker character, so the loop's own ++i then steps past
    // it and the marker is never copied again.
    char k = pattern[++i];
    if (k == 'd' || k == 's') {
      out += arg(next++);
    } else if (k >= '1' && k <= '9') {
      out += arg(static_cast<std::size_t>(k - '1'));
    } else if (k == '%') {
      out += '%';
    } else {
      out += '%';
      out += k;
    }
  }
  return out;
}
