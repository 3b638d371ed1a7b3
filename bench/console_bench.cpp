// Per-call cost of turning typed words into RealValues and RealValues into
// fixed-point text, the two conversions every screen of a run makes.
#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

#include "number/fixed_format.h"
#include "number/number_token.h"
#include "number/real_value.h"

namespace {
// The mix holds a plain integer, fractions, a minus sign and an eleven-digit number with an
// exponent, so the reported time is an average over these shapes.
constexpr std::array<std::string_view, 6> kTokens = {
    "25", "2.7", "0.0031", "-5", "9.6631", "1.2345678901e-7"};

void BM_ConvertNumberToken(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    benchmark::DoNotOptimize(ConvertNumberToken(kTokens[i]));
    // Wraps after the last token: index 5 gives 6 % 6 = 0.
    i = (i + 1) % kTokens.size();
  }
}
BENCHMARK(BM_ConvertNumberToken);

void BM_StoreRealValue(benchmark::State& state) {
  // A different value is stored at each pass, 0.1, 1.35, 2.6 and so on, so the compiler cannot
  // reuse one result; the addition is timed along with the store.
  Extended x = 0.1L;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    benchmark::DoNotOptimize(RealValue::store(x));
    x += 1.25L;
  }
}
BENCHMARK(BM_StoreRealValue);

void BM_FixedFormat(benchmark::State& state) {
  // Stored before the loop, so that only the formatting is timed.
  const std::array<RealValue, 5> values = {
      RealValue::store(25), RealValue::store(8.4123456L),
      RealValue::store(0.0033540164L), RealValue::store(-0.66L),
      RealValue::store(2940.5L)};
  const int width = static_cast<int>(state.range(0));
  const int decimals = static_cast<int>(state.range(1));
  std::size_t i = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    benchmark::DoNotOptimize(FixedFormat(values[i], width, decimals));
    i = (i + 1) % values.size();
  }
}
BENCHMARK(BM_FixedFormat)->Args({4, 2})->Args({8, 4})->Args({8, 6});

// The extremes of the range need the longest exact expansions.
void BM_FixedFormatExtremes(benchmark::State& state) {
  // 2^-128 has 128 decimal places when written out exactly. The other value is 2^87 * (2^40 - 1),
  // a run of forty one-bits from 2^126 down to 2^87.
  const std::array<RealValue, 2> values = {
      RealValue::store(LdExp(Extended{1}, -128)),
      RealValue::store(LdExp(Extended{1}, 127) - LdExp(Extended{1}, 87))};
  std::size_t i = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    // Width 8 with 4 decimals repeats the middle case of BM_FixedFormat, so the two times can be
    // compared.
    benchmark::DoNotOptimize(FixedFormat(values[i], 8, 4));
    i = (i + 1) % values.size();
  }
}
BENCHMARK(BM_FixedFormatExtremes);
}  // namespace
