// Every text that the platform itself shows, in one place. The texts are Japanese, as the
// platform's users see them; "%s" marks where Format puts its arguments.
#pragma once

#include <string_view>

namespace vcl::consts {

inline constexpr std::wstring_view SFOpenErrorEx = L"ファイル %s は開けません。 %s ";
inline constexpr std::wstring_view SReadError = L"ストリームからの読み込みに失敗しました";
inline constexpr std::wstring_view SResNotFound = L"%s リソースが見つかりません";
inline constexpr std::wstring_view SApplicationError = L"アプリケーション エラー";
inline constexpr std::wstring_view SExceptionAt =
    L"%s がモジュール %s の %s で発生しました。\r\n%s\r\n";
inline constexpr std::wstring_view SOutOfMemory = L"メモリが不足しています";
inline constexpr std::wstring_view SInvalidLayout =
    L"フォームのレイアウト データが壊れています: %s";
inline constexpr std::wstring_view SUnknownException = L"不明な例外が発生しました";
inline constexpr std::wstring_view SCannotFocus =
    L"無効または非表示のウィンドウにはフォーカスを移せません";
inline constexpr std::wstring_view SWindowCreateError = L"ウィンドウ %s を作成できません";
inline constexpr std::wstring_view SWindowClassError = L"ウィンドウ クラス %s を登録できません";

}  // namespace vcl::consts
