// Writes small drawings into a folder, as seeds for the whole-file DWG fuzz target: one polyline of
// a few vertices, straight and bulged, and a few hatches with continuous and dashed pattern lines.
// Usage: write_dwg_seeds FOLDER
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
  auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream out(folder / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "write_dwg_seeds: cannot write %s\n", (folder / name).c_str());
      return false;
    }
    ++written;
    return true;
  };
  for (const int vertices : {1, 2, 5, 12}) {
    for (const bool bulged : {false, true}) {
      const std::string name = "polyline_" + std::to_string(vertices) + (bulged ? "_bulged" : "") + ".dwg";
      if (!write(name, quorvi::dwgsample::PolylineDrawing(vertices, bulged))) return 1;
    }
  }
  if (!write("hatches_3.dwg", quorvi::dwgsample::HatchesDrawing(3, 1.0, 0.1)) ||
      !write("hatches_2_dashed.dwg", quorvi::dwgsample::HatchesDrawing(2, 1.0, 0.1, {0.05, -0.02, 0.0, -0.02})))
    return 1;
  std::printf("%d seeds in %s\n", written, folder.c_str());
  return 0;
}
