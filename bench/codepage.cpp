// Converting short Korean texts, as the program does for every label it shows or measures and
// every text a drawing brings: 64,000 point names in CP949 ("도근1" to "도근64000"), each
// - decoded into UTF-16 (measuring and drawing a text),
// - encoded back into CP949 (a text typed or read as UTF-16),
// - encoded character by character, each checked to be held by the code page (a drawing's text
//   put into the code page it is saved in).
// `per_text` is the time of one text. Callgrind's counts of `to_utf16`, `from_utf16` and
// `CharEncoder::Append` under one run give the instructions a text costs.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/codepage.h"

namespace {

using namespace quorvi;

constexpr int kTexts = 64000;

const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    out.reserve(kTexts);
    const std::string prefix = cp949("도근");
    for (int i = 1; i <= kTexts; ++i) out.push_back(prefix + std::to_string(i));
    return out;
  }();
  return names;
}

const std::vector<std::u16string>& WideNames() {
  static const std::vector<std::u16string> names = [] {
    std::vector<std::u16string> out;
    out.reserve(kTexts);
    for (const std::string& name : Names()) out.push_back(to_utf16(name));
    return out;
  }();
  return names;
}

void PerText(benchmark::State& state) {
  state.counters["per_text"] =
      benchmark::Counter(kTexts, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_DecodeKoreanNames(benchmark::State& state) {
  const auto& names = Names();
  for (auto _ : state) {
    for (const std::string& name : names) benchmark::DoNotOptimize(to_utf16(name));
  }
  PerText(state);
}
BENCHMARK(BM_DecodeKoreanNames)->Unit(benchmark::kMillisecond);

void BM_EncodeKoreanNames(benchmark::State& state) {
  const auto& names = WideNames();
  for (auto _ : state) {
    for (const std::u16string& name : names) benchmark::DoNotOptimize(from_utf16(name));
  }
  PerText(state);
}
BENCHMARK(BM_EncodeKoreanNames)->Unit(benchmark::kMillisecond);

void BM_EncodeKoreanNamesCharByChar(benchmark::State& state) {
  const auto& names = WideNames();
  std::string out;
  for (auto _ : state) {
    for (const std::u16string& name : names) {
      CharEncoder encoder(CodePage::Cp949);
      out.clear();
      for (const char16_t c : name) benchmark::DoNotOptimize(encoder.Append(c, out));
    }
  }
  PerText(state);
}
BENCHMARK(BM_EncodeKoreanNamesCharByChar)->Unit(benchmark::kMillisecond);

}  // namespace
