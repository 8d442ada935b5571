#include "Strings.h"

namespace vcl {

void TStrings::LoadFromFile(const std::wstring& fileName) {
  TFileStream stream(fileName);
  LoadFromStream(stream);
}

}  // namespace vcl
