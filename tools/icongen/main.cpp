// icongen OUTPUT.ico [PREVIEW_DIR]: draws the application icon at 256, 48, 32, 24 and 16 pixels
// and writes them as one .ico, the 256-pixel image as PNG and the others as 32-bit bitmaps.
// With PREVIEW_DIR it also writes each size as icon-N.png there, to look at.
// The output is the same on every run: nothing depends on the time or the machine.
#include "Artwork.h"
#include "IconFile.h"
#include "Png.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>

namespace {

// Writes beside the target and renames, so a failed run never leaves a truncated icon behind
// for the resource compiler to pick up.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + temporary);
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    throw std::runtime_error("cannot write " + path);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::cerr << "usage: icongen OUTPUT.ico [PREVIEW_DIR]\n";
    return 2;
  }
  try {
    std::vector<icongen::IconImage> images;
    for (const int size : {256, 48, 32, 24, 16}) {
      const icongen::Image image = icongen::DrawApplicationIcon(size);
      // Large images as PNG keep the file small; the rest as bitmaps, which every version of
      // Windows reads.
      images.push_back(
          {size, size == 256 ? icongen::EncodePng(image) : icongen::EncodeIconBitmap(image)});
      if (argc == 3) {
        WriteFile(std::string(argv[2]) + "/icon-" + std::to_string(size) + ".png",
                  icongen::EncodePng(image));
      }
    }
    WriteFile(argv[1], icongen::BuildIconFile(images));
  } catch (const std::exception& e) {
    std::cerr << "icongen: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
