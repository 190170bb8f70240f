#include "views/ListColumns.h"

#include "model/AppHelpers.h"
#include "model/CSearchResult.h"

namespace {

constexpr ListColumn kKeyColumns[] = {
    {60045, 200, 1, false, false},  // ｷｰﾜｰﾄﾞ
    {60046, 50, 2, true, false},    // 行番号
    {60047, 100, 3, false, false},  // ｸﾗｽ／ﾓｼﾞｭｰﾙ名
    {60048, 200, 4, false, false},  // 関数名
    {60049, 300, 7, false, true},   // 行の内容
    {60050, 200, 8, false, false},  // 検索したﾌｧｲﾙ
};

constexpr ListColumn kFuncColumns[] = {
    {60027, 200, 1, false, false},  // 関数名 (found)
    {60028, 50, 2, true, false},    // 行番号
    {60029, 100, 3, false, false},  // ｸﾗｽ／ﾓｼﾞｭｰﾙ名
    {60030, 200, 4, false, false},  // 関数名 (containing)
    {60031, 50, 5, true, false},    // 行数
    {60032, 60, 6, true, false},    // ｽﾃｯﾌﾟ数
    {60033, 300, 7, false, true},   // 行の内容
    {60034, 200, 8, false, false},  // 検索したﾌｧｲﾙ
};

constexpr std::size_t kShownBytes = 256;
constexpr std::size_t kLongestUncut = 259;

}  // namespace

std::span<const ListColumn> ListColumns(bool funcList) {
  if (funcList) return kFuncColumns;
  return kKeyColumns;
}

const std::string& ResultField(const CSearchResult& r, int field) {
  switch (field) {
    case 1: return r.m_strName;
    case 2: return r.m_strLine;
    case 3: return r.m_strClass;
    case 4: return r.m_strFunction;
    case 5: return r.m_strLineCount;
    case 6: return r.m_strStepCount;
    case 7: return r.m_strText;
    default: return r.m_strFile;
  }
}

std::string PrepareLineText(std::string_view text) {
  std::string shown = text.find('\t') == std::string_view::npos ? std::string(text)
                                                                 : ReplaceEachChar(text, "\t", "    ");
  if (shown.size() > kLongestUncut) {
    shown.resize(kShownBytes);
    shown += "...";
  }
  return shown;
}
