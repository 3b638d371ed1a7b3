// The software extended type's operations against long double's, on the
// program's own kind of operands. The whole headless run with the software
// type is run_bench built with BANDGAP_SOFT_EXTENDED=ON.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "number/soft_extended.h"

namespace {

// One literal serves both types, so the two logarithm benchmarks work on the same operand. It is
// about what the arithmetic benchmarks' formula yields: 58 / 27.2404 * 1000 = 2129.19.
template <typename T>
T Conductivity() {
  return T(2129.190818L);
}

void BM_SoftLn(benchmark::State& state) {
  SoftExtended x = Conductivity<SoftExtended>();
  for (auto _ : state) benchmark::DoNotOptimize(Ln(x));
}
BENCHMARK(BM_SoftLn);

void BM_LongDoubleLn(benchmark::State& state) {
  long double x = Conductivity<long double>();
  for (auto _ : state) {
    // Makes the compiler assume that x may have changed, so it can neither work out the logarithm
    // in advance nor move it out of the loop.
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(std::log(x));
  }
}
BENCHMARK(BM_LongDoubleLn);

void BM_SoftExp(benchmark::State& state) {
  // The quotient, about -12.85, is formed once outside the loop, so only the exponential is timed;
  // its result is near 2.6e-6.
  const SoftExtended x = SoftExtended(-3828.3L) / 298;
  for (auto _ : state) benchmark::DoNotOptimize(Exp(x));
}
BENCHMARK(BM_SoftExp);

void BM_LongDoubleExp(benchmark::State& state) {
  long double x = -3828.3L / 298;
  for (auto _ : state) {
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(std::exp(x));
  }
}
BENCHMARK(BM_LongDoubleExp);

// A conductivity's formula: two products, a product, a quotient, a product.
void BM_SoftArithmetic(benchmark::State& state) {
  // Not const, because the loop hands it to DoNotOptimize as a value that may change; the
  // numerator then has to be computed again at each pass.
  SoftExtended i = 5;
  const SoftExtended l = 11.6L;
  const SoftExtended a = 2.7L;
  const SoftExtended b = 1.2L;
  const SoftExtended u = 8.40753L;
  for (auto _ : state) {
    benchmark::DoNotOptimize(i);
    benchmark::DoNotOptimize(((i * l) / ((a * b) * u)) * 1000);
  }
}
BENCHMARK(BM_SoftArithmetic);

// Keeps the operands and the grouping of BM_SoftArithmetic, so the two differ only in the type.
void BM_LongDoubleArithmetic(benchmark::State& state) {
  long double i = 5;
  const long double l = 11.6L;
  const long double a = 2.7L;
  const long double b = 1.2L;
  const long double u = 8.40753L;
  for (auto _ : state) {
    benchmark::DoNotOptimize(i);
    benchmark::DoNotOptimize(((i * l) / ((a * b) * u)) * 1000);
  }
}
BENCHMARK(BM_LongDoubleArithmetic);

void BM_SoftDecimal(benchmark::State& state) {
  for (auto _ : state) {
    // Digits and power of ten are passed apart: 96631 * 10^-4 = 9.6631, the same number that
    // BM_Strtold reads from a single string.
    benchmark::DoNotOptimize(DecimalToSoftExtended("96631", -4));
  }
}
BENCHMARK(BM_SoftDecimal);

void BM_Strtold(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::strtold("96631e-4", nullptr));
  }
}
BENCHMARK(BM_Strtold);

}  // namespace
