#include "framework/StringTable.h"

#include <algorithm>
#include <unordered_map>

#include "platform/CodePage.h"

namespace {

// Texts are written here in UTF-8 and turned into CP932 once, on first use.
constexpr StringTableEntry kEntries[] = {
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
    {ids::FailedToOpenDoc, "ﾄﾞｷｭﾒﾝﾄを開くことに失敗しました。"},
    {ids::FileGeneric, "%1 にｱｸｾｽ中に予期しないｴﾗｰが発生しました。"},
    {ids::FileNotFound, "%1 が見つかりませんでした。"},
    {ids::FileAccessDenied, "%1 へのｱｸｾｽは拒否されました。"},
    {ids::FileDiskFull, "%1 の書き込み中にﾃﾞｨｽｸがいっぱいになりました。"},
    {ids::ArchiveBadFormat, "予期しないﾌｧｲﾙ形式です。"},
};

const std::unordered_map<unsigned, std::string>& Table() {
  static const std::unordered_map<unsigned, std::string> table = [] {
    std::unordered_map<unsigned, std::string> t;
    for (const StringTableEntry& e : kEntries) t.emplace(e.id, platform::CodePage::FromUtf8(e.utf8));
    return t;
  }();
  return table;
}

}  // namespace

std::span<const StringTableEntry> StringTableEntries() { return kEntries; }

const std::string& LoadString(unsigned id) {
  static const std::string empty;
  const auto& table = Table();
  auto it = table.find(id);
  return it == table.end() ? empty : it->second;
}

std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(pattern.size());
  std::size_t next = 0;
  auto arg = [&](std::size_t i) -> std::string_view {
    return i < args.size() ? *(args.begin() + i) : std::string_view();
  };
  // '%' is never the second byte of a CP932 character, so a byte walk is safe.
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c != '%' || i + 1 == pattern.size()) {
      out += c;
      continue;
    }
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
