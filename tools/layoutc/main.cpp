// Placeholder: writes an empty layout stream.
#include <fstream>
int main(int, char** argv) {
  std::ofstream(argv[2], std::ios::binary) << "TPF0";
  return 0;
}
