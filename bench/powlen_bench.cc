// powlen on 99 to the 32767: the whole run (32766 multiplications by 99, the
// exponent shown after each, the console written to a file), the
// multiplications alone, and next to them a loop of the same multiplications
// on GMP's mpz_mul_ui (goal: the whole run within 2x of that loop). The
// digit-by-digit method, kept as the reference, runs on 99 to the 5000 beside
// the binary limbs for the record.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "common/files.h"
#include "powlen/digit_power.h"
#include "powlen/power.h"
#include "powlen/powlen.h"
#include "testkit/memory_io.h"

#if ETUDES_HAVE_GMP
#include <gmp.h>
#endif

namespace {

using etudes::i16;
using etudes::i32;

constexpr i16 kBase = 99;
constexpr i16 kExponent = 32767;

void BM_PowlenRun(benchmark::State& state) {
  char path[] = "/tmp/powlen-bench-XXXXXX";
  int fd = ::mkstemp(path);
  if (fd < 0) return state.SkipWithError("no scratch file");
  for (auto _ : state) {
    if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) return state.SkipWithError("truncate");
    etudes::MemoryFiles files;
    files.files["input.txt"] = std::to_string(kBase) + " " + std::to_string(kExponent) + "\r\n";
    etudes::Console console(std::make_unique<etudes::MemorySource>(""),
                            std::make_unique<etudes::FdSink>(fd, false));
    etudes::Io io{console, files};
    int code = etudes::run_program(etudes::powlen::run, io);
    if (code != 0 || files.files["output.txt"] != "65391") state.SkipWithError("wrong result");
  }
  ::close(fd);
  ::unlink(path);
}
BENCHMARK(BM_PowlenRun)->Unit(benchmark::kMillisecond);

template <typename Engine>
i32 power_digits(i16 base, i32 exponent) {
  Engine power(base);
  for (i32 e = 2; e <= exponent; ++e) power.multiply();
  return power.digit_count();
}

void BM_BinaryLimbs(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(power_digits<etudes::powlen::Power>(kBase, kExponent));
}
BENCHMARK(BM_BinaryLimbs)->Unit(benchmark::kMillisecond);

#if ETUDES_HAVE_GMP
void BM_GmpMulUiLoop(benchmark::State& state) {
  mpz_t power;
  mpz_init(power);
  for (auto _ : state) {
    mpz_set_ui(power, kBase);
    for (i32 e = 2; e <= kExponent; ++e) mpz_mul_ui(power, power, kBase);
    benchmark::DoNotOptimize(mpz_size(power));
  }
  mpz_clear(power);
}
BENCHMARK(BM_GmpMulUiLoop)->Unit(benchmark::kMillisecond);
#endif

void BM_DigitByDigitTo5000(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(power_digits<etudes::powlen::DigitPower>(kBase, 5000));
}
BENCHMARK(BM_DigitByDigitTo5000)->Unit(benchmark::kMillisecond);

void BM_BinaryLimbsTo5000(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(power_digits<etudes::powlen::Power>(kBase, 5000));
}
BENCHMARK(BM_BinaryLimbsTo5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
