// layoutc INPUT.layout OUTPUT.bin: compiles a layout from its text form into the binary stream
// that the program embeds. On any fault it names the file (and the line) and exits non-zero,
// leaving no output file behind, so a broken layout stops the build.
#include "LayoutStream.h"
#include "LayoutText.h"
#include "Unicode.h"

#include "Exceptions.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

// Reports a fault and removes any output of an earlier run, so that the build cannot go on with
// a stale layout.
int Fail(const std::string& output, const std::string& where, const std::string& why) {
  std::remove(output.c_str());
  std::cerr << "layoutc: " << where << ": " << why << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: layoutc INPUT.layout OUTPUT.bin\n";
    return 2;
  }
  const std::string input = argv[1];
  const std::string output = argv[2];

  std::ifstream in(input, std::ios::binary);
  if (!in) return Fail(output, input, "cannot be opened");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return Fail(output, input, "cannot be read");

  std::vector<uint8_t> bytes;
  try {
    bytes = vcl::WriteLayout(layoutc::ParseLayoutText(text));
  } catch (const layoutc::ELayoutTextError& error) {
    return Fail(output, input, error.what());
  } catch (const vcl::Exception& error) {
    return Fail(output, input, vcl::ToUtf8(error.Message()));
  }

  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    return Fail(output, output, "cannot be written");
  }
  return 0;
}
