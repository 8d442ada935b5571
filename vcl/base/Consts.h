// Every text that the platform itself shows, in one place. The texts are Japanese, as the
// platform's users see them; "%s" marks where Format puts its arguments. A text that ends in
// "%s" after "。 " takes the system's own words for the error (SystemErrorText).
#pragma once

#include <string_view>

namespace vcl::consts {

inline constexpr std::wstring_view SFOpenErrorEx = L"ファイル %s は開けません。 %s ";
inline constexpr std::wstring_view SReadError = L"ストリームからの読み込みに失敗しました";
inline constexpr std::wstring_view SReadErrorEx = L"ストリームからの読み込みに失敗しました。 %s";
inline constexpr std::wstring_view SWriteError = L"ストリームへの書き込みに失敗しました";
inline constexpr std::wstring_view SResNotFound = L"%s リソースが見つかりません";
inline constexpr std::wstring_view SApplicationError = L"アプリケーション エラー";
inline constexpr std::wstring_view SExceptionAt =
    L"%s がモジュール %s の %s で発生しました。\r\n%s\r\n";
inline constexpr std::wstring_view SOutOfMemory = L"メモリが不足しています";
// SOutOfMemory as an error box shows it (with its final "."), for the report that has no memory
// left to build its text: a character array, which the box takes as it is.
inline constexpr wchar_t SOutOfMemoryShown[] = L"メモリが不足しています.";
inline constexpr std::wstring_view SInvalidLayout =
    L"フォームのレイアウト データが壊れています: %s";
inline constexpr std::wstring_view SUnknownException = L"不明な例外が発生しました";
inline constexpr std::wstring_view SCannotFocus =
    L"無効または非表示のウィンドウにはフォーカスを移せません";
inline constexpr std::wstring_view SWindowCreateError = L"ウィンドウ %s を作成できません。 %s";
inline constexpr std::wstring_view SWindowClassError =
    L"ウィンドウ クラス %s を登録できません。 %s";
inline constexpr std::wstring_view SLibraryLoadError = L"ライブラリ %s を読み込めません。 %s";

}  // namespace vcl::consts
