/*
 * Builds one lookup of every setup text on first use, from a constant array of id and UTF-8 text
 * pairs, and returns the texts by reference. In the texts, "\n" breaks a line, "&" marks the key
 * of a label or button, and the "%s" of DescriptionMissing takes the file name that SetupMessage
 * passes.
 */
#include "setup/SetupStrings.h"

#include <unordered_map>

namespace {

// One pair of the table: an id from setupids and its UTF-8 text.
struct Entry {
  unsigned id;
  const char* text;
};

// The entries need not follow id order, since SetupText finds them through a hash map.
constexpr Entry kEntries[] = {
    {setupids::AskCreateFolder, "指定されたフォルダが存在しません。\nフォルダを新規作成してもよろしいですか ?"},
    {setupids::AskUninstall, "Korvane のアンインストールを実行してもよろしいですか ?"},
    {setupids::CopyFailed, "ファイルのコピーに失敗しました。\nインストールを中断します。"},
    {setupids::FolderFailed, "インストールするフォルダが作成できません。\nインストールを中断します。"},
    {setupids::FolderEmpty, "インストールするフォルダを指定してください。"},
    {setupids::LauncherFailed, "アンインストールプログラムの起動に失敗しました。"},
    {setupids::ProgramRunning, "Korvane が起動中です。\nプログラムを終了してから再度実行してください。"},
    {setupids::BrowseTitle, "インストールするフォルダを指定してください。"},
    {setupids::DescriptionMissing, "%s が見つかりません。"},
    {setupids::SetupCaption, "Korvane セットアップ"},
    {setupids::WindowTitle, "Korvane Ver1.01"},
    {setupids::MakingShortcuts, "ショートカットを登録しています。"},
    {setupids::UninstallCaption, "Korvane アンインストール"},
    {setupids::RemovingShortcuts, "ショートカットを削除しています。"},
    {setupids::UpdatingRegistry, "レジストリを更新しています。"},
    {setupids::TakeOverFailed, "アンインストールプログラムの起動に失敗しました。"},

    {setupids::WelcomeText,
     "Korvane Ver2.00のセットアップを開始します。\nこのプログラムはコンピュータにKorvaneをインストールします。"},
    {setupids::WelcomeContinue,
     "\nセットアップを続行するには［次へ］ボタンをクリックしてください。\n［キャンセル］ボタンのクリックでセットアップを中断します。"},
    {setupids::FolderText,
     "以下のフォルダへKorvaneをインストールします。\n\nインストール先を変更する場合、［参照］ボタンをクリックしフォルダを選択してください。"},
    {setupids::FolderLabel, "インストールするフォルダ(&F):"},
    {setupids::FolderBrowse, "参照(&B)..."},
    {setupids::ShortcutText, "Korvaneのショートカットを登録しますか？"},
    {setupids::ShortcutStartMenu, "スタートメニューに登録する(&S)"},
    {setupids::ShortcutDesktop, "ディスクトップに登録する(&D)"},
    {setupids::DoneText, "Korvaneのインストールが完了しました。\n\n使用する前に必ず Readme.txt を読んでください。"},
    {setupids::ReadyText, "Korvaneをインストールするための情報が設定されました。"},
    {setupids::ReadyContinue,
     "［次へ］ボタンをクリックすると、ファイルのコピーを開始します。\n\nインストールしない場合は［キャンセル］ボタンをクリックしてください。"},
    {setupids::CopyingText, "Korvaneをインストールしています。"},
    {setupids::UninstallingText, "Korvaneをアンインストールしています。"},
    {setupids::UninstalledText, "Korvaneのアンインストールが完了しました。"},

    {setupids::ButtonBack, "< 戻る(&B)"},
    {setupids::ButtonNext, "次へ(&N) >"},
    {setupids::ButtonFinish, "完了"},
    {setupids::ButtonCancel, "キャンセル"},
};

}  // namespace

const std::string& SetupText(unsigned id) {
  // The table is built on the first call only; a function-local static is initialized once, even
  // with concurrent callers.
  static const std::unordered_map<unsigned, std::string> table = [] {
    std::unordered_map<unsigned, std::string> t;
    // emplace keeps the first text when an id appears twice.
    for (const Entry& e : kEntries) t.emplace(e.id, e.text);
    return t;
  }();
  // Unknown ids get this one empty string, so the returned reference stays valid for the life of
  // the program.
  static const std::string empty;
  auto it = table.find(id);
  return it == table.end() ? empty : it->second;
}
