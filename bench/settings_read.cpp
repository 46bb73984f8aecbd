// Reading the settings a start needs (seven limits, twelve checklist items, seven receiver keys)
// from a settings file of the shipped size and from one at the bound the program reads (1 MB, a
// shipped file padded with comment lines): once into its keys, as the window reads it, against a
// read of the whole file for each key.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ini.h"

namespace {

namespace fs = std::filesystem;

struct Key {
  std::string section, key;
};

std::vector<Key> StartKeys() {
  std::vector<Key> keys;
  for (const char* k : {"PDOP", "SAT", "HRMS", "VRMS", "HSD", "VSD", "MOD"}) keys.push_back({"PUBLIC_CP", k});
  for (int i = 1; i <= 12; ++i) keys.push_back({"NETWORKRTK_CHK", std::to_string(i)});
  for (const char* k : {"MAN", "MODEL", "SN", "ANT_MODEL", "FW", "ANT_SN", "ANT_HT"}) keys.push_back({"VRS_HEAD", k});
  return keys;
}

// A settings file of about `bytes` bytes: comment lines first, so every key is found after them.
fs::path SettingsFile(std::size_t bytes) {
  const fs::path path = fs::temp_directory_path() / ("quorvi_bench_settings_" + std::to_string(bytes) + ".cfg");
  std::string text;
  const std::string comment = "; " + std::string(76, 'x') + "\r\n";
  std::string keys = "[PUBLIC_CP]\r\nPDOP=3.0\r\nSAT=5\r\nHRMS=0.050\r\nVRMS=0.100\r\nHSD=0.050\r\nVSD=0.100\r\nMOD=Fixed\r\n";
  keys += "[NETWORKRTK_CHK]\r\n";
  for (int i = 1; i <= 12; ++i) keys += std::to_string(i) + "=item\r\n";
  keys += "[VRS_HEAD]\r\nMAN=\r\nMODEL=\r\nSN=\r\nANT_MODEL=\r\nFW=\r\nANT_SN=\r\nANT_HT=\r\n";
  while (text.size() + comment.size() + keys.size() <= bytes) text += comment;
  text += keys;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

void BM_EveryKeyFromOneRead(benchmark::State& state) {
  const fs::path path = SettingsFile(static_cast<std::size_t>(state.range(0)));
  const std::vector<Key> keys = StartKeys();
  for (auto _ : state) {
    const quorvi::Profile settings = quorvi::Profile::Read(path);
    for (const Key& k : keys) benchmark::DoNotOptimize(settings.Get(k.section, k.key, "?"));
  }
  fs::remove(path);
}

void BM_EachKeyReadsTheFileAgain(benchmark::State& state) {
  const fs::path path = SettingsFile(static_cast<std::size_t>(state.range(0)));
  const std::vector<Key> keys = StartKeys();
  for (auto _ : state) {
    for (const Key& k : keys) benchmark::DoNotOptimize(quorvi::read_profile_string(path, k.section, k.key, "?"));
  }
  fs::remove(path);
}

}  // namespace

BENCHMARK(BM_EveryKeyFromOneRead)->Arg(1200)->Arg(quorvi::kProfileFileMax)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EachKeyReadsTheFileAgain)->Arg(1200)->Arg(quorvi::kProfileFileMax)->Unit(benchmark::kMillisecond);
