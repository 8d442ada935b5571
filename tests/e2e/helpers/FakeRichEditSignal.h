// How the fake rich-edit library makes itself noticed when it is loaded.
#pragma once

#include <windows.h>

inline constexpr wchar_t kFakeRichEditMarker[] = L"fake-riched20-was-loaded";
inline constexpr UINT kFakeRichEditExitCode = 0xFA4E;
