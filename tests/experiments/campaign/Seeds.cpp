#include "Seeds.h"

#include <algorithm>

#include <windows.h>

#include "HostileDocuments.h"

namespace campaign {

std::vector<TSeed> BuiltInSeeds() {
  return {
      {"wordpad",
       "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl{\\f0\\fnil"
       "\\fcharset0 Calibri;}{\\f1\\fswiss\\fprq2\\fcharset0 Arial;}}\r\n"
       "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
       "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
       "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang9 Plain, \\b bold\\b0 , \\i italic\\i0 , "
       "\\ul underlined\\ulnone .\\par\r\n"
       "\\cf1\\f1 Red \\u8364? euro, a tab\\tab and \\'e9t\\'e9\\cf0\\f0\\par\r\n"
       "\\pard\\qc\\cf2 Centred\\cf0\\par\r\n}\r\n"},
      {"word",
       "{\\rtf1\\adeflang1025\\ansi\\ansicpg1252\\uc1\\adeff31507\\deff0\\stshfdbch31506"
       "{\\fonttbl{\\f0\\fbidi \\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}"
       "Times New Roman;}\r\n{\\f1\\fbidi \\fswiss\\fcharset0\\fprq2 Arial{\\*\\falt "
       "Helvetica};}}\r\n{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;}"
       "{\\*\\defchp \\f31506\\fs22 }{\\*\\defpap \\ql \\li0\\ri0\\sa200\\sl276\\slmult1 }"
       "{\\stylesheet{\\ql \\li0\\ri0\\sa200\\widctlpar\\itap0 \\fs22\\lang2057 \\snext0 "
       "\\sqformat Normal;}{\\s1\\ql \\keepn\\outlinelevel0 \\b\\fs28 \\sbasedon0 \\snext0 "
       "\\slink15 heading 1,h1;}{\\*\\cs10 \\additive \\ssemihidden Default Paragraph Font;}"
       "{\\*\\ts11\\tsrowd\\trftsWidthB3\\trpaddl108\\tsvertalt\\ql \\li0\\ri0 \\snext11 Normal "
       "Table;}}\r\n{\\*\\rsidtbl \\rsid1705498\\rsid2586437}{\\info{\\title A title}{\\author "
       "An Author}{\\creatim\\yr2021\\mo3\\dy4\\hr5\\min6}}"
       "{\\*\\latentstyles\\lsdstimax267\\lsdlockeddef0{\\lsdlockedexcept \\lsdqformat1 "
       "\\lsdpriority0 \\lsdlocked0 Normal;}}\r\n"
       "\\pard\\plain \\s1\\keepn {\\b Heading\\par }\r\n"
       "\\pard\\plain \\ql {\\field{\\*\\fldinst {HYPERLINK \"http://example.invalid/\" }}"
       "{\\fldrslt {\\ul\\cf2 a link}}}\\par\r\n"
       "\\trowd \\irow0\\irowband0\\trgaph108\\cellx2000\\cellx4000\\pard\\intbl a\\cell b\\cell"
       "\\row \\pard\\intbl\\itap2 inner\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000"
       "\\nestrow}{\\nonesttables \\par}outer\\cell\\row\\pard "
       "{\\*\\shppict{\\pict\\picw10\\pich10\\picwgoal150\\pichgoal150\\pngblip "
       "89504e470d0a1a0a}}{\\nonshppict{\\pict\\wmetafile8\\picw10\\pich10 0100090000}}\\par}"},
      {"japanese",
       "{\\rtf1\\ansi\\ansicpg932\\deff0\\deflang1033\\deflangfe1041{\\fonttbl{\\f0\\froman"
       "\\fprq1\\fcharset128 \\'82\\'6c\\'82\\'72 \\'96\\'be\\'92\\'a9;}{\\f1\\fnil\\fcharset128 "
       "\\'82\\'6c\\'82\\'72 \\'83\\'53\\'83\\'56\\'83\\'62\\'83\\'4e;}}\r\n"
       "\\uc2\\pard\\f0\\fs20\\lang1041 \\u26085\\'93\\'fa\\u26412\\'96\\'7b{\\f1 "
       "\\u35486\\'8c\\'ea}\\par\\uc1\\u12354?\\u12356?\\par}"},
      {"flat-font-table",
       "{\\rtf1\\ansi\\ansicpg1252\\cocoartf2580{\\fonttbl\\f0\\fswiss\\fcharset0 Helvetica;"
       "\\f1\\fnil\\fcharset0 Menlo-Regular;}\r\n{\\colortbl;\\red255\\green255\\blue255;}"
       "\\paperw11900\\paperh16840\\vieww11520\\viewh8400\\viewkind0\r\n"
       "\\pard\\tx566\\tx1133\\pardirnatural\\f0\\fs24 \\cf0 First line\\\r\nSecond line\\\r\n"
       "\\f1 code}"},
      {"small", e2e::SmallRtf()},
      {"table",
       "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Before\\par"
       "\\trowd\\trgaph108\\trleft-108\\clbrdrt\\brdrs\\brdrw10 \\clbrdrl\\brdrs\\brdrw10 "
       "\\cellx1500\\clbrdrt\\brdrs\\brdrw10 \\cellx3000\\clshdng2000\\cellx4500"
       "\\pard\\intbl one\\cell two\\cell three\\cell\\row"
       "\\trowd\\trgaph108\\cellx1500\\cellx3000\\cellx4500\\pard\\intbl\\ql a\\cell\\qc b\\cell"
       "\\qr c\\cell\\row\\trowd\\trgaph108\\cellx2000\\cellx4500\\pard\\intbl {\\b wide}\\cell "
       "last\\cell\\row\\pard After\\par}"},
      {"nested-tables",
       "{\\rtf1\\ansi\\pard\\intbl\\itap1 outer a\\cell\\pard\\intbl\\itap2 middle\\nestcell"
       "\\pard\\intbl\\itap3 inner\\nestcell{\\*\\nesttableprops\\trowd\\cellx500\\nestrow}"
       "{\\nonesttables \\par}\\pard\\intbl\\itap2 \\nestcell{\\*\\nesttableprops\\trowd"
       "\\cellx1000\\cellx2000\\nestrow}{\\nonesttables \\par}\\pard\\intbl\\itap1 \\cell"
       "\\trowd\\cellx3000\\cellx6000\\row\\pard after\\par}"},
      {"lists",
       "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}"
       "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23\\leveljc0\\levelstartat1"
       "{\\leveltext\\'01\\u-3913 ?;}{\\levelnumbers;}\\f1\\fi-360\\li720}\\listid1"
       "{\\listname Bullets;}}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}"
       "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}"
       "\\ls1\\fi-360\\li720 first\\par{\\pntext\\f1\\'B7\\tab}second\\par"
       "\\pard{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1{\\pntxta .}}\\fi-360"
       "\\li720 numbered\\par}"},
      {"upr",
       "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\upr{\\fonttbl{\\f0\\fnil Arial;}}"
       "{\\*\\ud{\\fonttbl{\\f0\\fnil\\fcharset128 \\u-32191?\\u-32178?;}}}}"
       "{\\upr{\\stylesheet{Normal;}}{\\*\\ud{\\stylesheet{Normal;}}}}"
       "\\f0 {\\upr{text}{\\*\\ud{\\uc0\\u26085 \\u26412 }}}\\par}"},
      {"object",
       "{\\rtf1\\ansi before {\\object\\objemb{\\*\\objclass Package}\\objw100\\objh100"
       "{\\*\\objdata 0105000002000000080000005061636b616765000000000000000000}"
       "{\\result{\\pict\\wmetafile8\\picw100\\pich100 0100090000032a00000000000500}"
       " shown}} after\\par}"},
      {"binary-picture",
       "{\\rtf1\\ansi a{\\pict\\wmetafile8\\picw10\\pich10\\bin8 ab}{c\\d}b"
       "{\\*\\blipuid 00112233445566778899aabbccddeeff}}z\\par}"},
      {"unicode",
       "{\\rtf1\\ansi\\uc1 euro \\u8364? and {\\uc0 \\u8364 }, negative \\u-4064?, "
       "pair \\u-10179?\\u-8704?, {\\uc2\\u26085\\'93\\'fa} and \\uc3\\u1234 abc done"
       "\\uc1\\par}"},
      {"header-footnote",
       "{\\rtf1\\ansi{\\header\\pard\\qc Head\\par}{\\footer\\pard Foot \\chpgn\\par}"
       "Body{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} Note\\par} text\\par"
       "\\sect\\sectd\\sbkpage Next section\\page Page\\line line\\par}"},
      {"fields",
       "{\\rtf1\\ansi{\\*\\bkmkstart mark}here{\\*\\bkmkend mark} "
       "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} {\\field\\fldlock{\\*\\fldinst DATE \\\\@ "
       "\"yyyy\"}{\\fldrslt 2024}} {\\field{\\*\\fldinst{\\*\\bkmkstart x} REF mark}"
       "{\\fldrslt here}}\\par}"},
      {"styles-colours",
       "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times;}{\\f1\\fmodern Courier New;}}"
       "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;\\red0\\green0\\blue255;"
       "\\red128\\green128\\blue128;}{\\stylesheet{\\s0 Normal;}{\\s1\\sbasedon0\\snext0 "
       "\\b\\fs32 Heading;}{\\*\\cs2 \\additive\\i Emphasis;}{\\*\\ds3 Section;}}"
       "\\s1 Title\\par\\s0\\cf1 red \\cf2 green \\cf3\\highlight4 blue\\highlight0 "
       "{\\cs2\\i styled} {\\f1\\fs16\\up6 raised}{\\strike x}{\\v hidden}\\par}"},
      {"hex-text",
       "{\\rtf1\\ansi\\ansicpg1252 caf\\'e9, na\\'efve, \\'93quoted\\'94, \\'a9 \\'80\\par"
       "\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2\\par}"},
      {"plain-text",
       "Just text, not RTF.\r\nA second line\r\n\tindented {braces} and \\ "
       "backslash\r\n"},
      {"utf8-text", "\xEF\xBB\xBFUTF-8 text: caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC\r\nend\r\n"},
  };
}

std::vector<TSeed> SeedsInFolder(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return {};
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && found.nFileSizeHigh == 0 &&
        found.nFileSizeLow <= (1u << 20))
      names.push_back(found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end());
  const size_t slash = folder.find_last_of(L"\\/");
  const std::wstring leaf = slash == std::wstring::npos ? folder : folder.substr(slash + 1);
  std::vector<TSeed> seeds;
  for (const std::wstring& name : names) {
    HANDLE file = CreateFileW((folder + L"\\" + name).c_str(), GENERIC_READ, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) continue;
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    const bool ok = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    if (!ok || read != bytes.size()) continue;
    std::string label;
    for (wchar_t c : leaf + L"/" + name) label += c < 0x80 ? static_cast<char>(c) : '_';
    seeds.push_back({label, std::move(bytes)});
  }
  return seeds;
}

}  // namespace campaign
