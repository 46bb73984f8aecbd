// Writes small drawings into a folder, as seeds for the whole-file DWG fuzz target: one polyline of
// a few vertices, straight and bulged. Usage: write_dwg_seeds FOLDER
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "../../tools/dwg_small_drawing.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_dwg_seeds FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder(argv[1]);
  int written = 0;
  for (const int vertices : {1, 2, 5, 12}) {
    for (const bool bulged : {false, true}) {
      const std::string name = "polyline_" + std::to_string(vertices) + (bulged ? "_bulged" : "") + ".dwg";
      std::ofstream out(folder / name, std::ios::binary);
      const std::string bytes = quorvi::dwgsample::PolylineDrawing(vertices, bulged);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      if (!out) {
        std::fprintf(stderr, "write_dwg_seeds: cannot write %s\n", (folder / name).c_str());
        return 1;
      }
      ++written;
    }
  }
  std::printf("%d seeds in %s\n", written, folder.c_str());
  return 0;
}
