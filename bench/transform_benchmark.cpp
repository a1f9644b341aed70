// The in-memory transform beside memcpy of the same buffer: the fast path is
// meant to run at least half as fast as a plain copy. bench/run.sh prints the
// ratio; run this alone for the raw figures.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/fast_transform.h"

namespace {

// Windows-1251 text: Russian words, punctuation, line breaks, a few capitals.
std::vector<unsigned char> SampleText(std::size_t size) {
    static const unsigned char kLine[] =
        "\xD1\xFA\xE5\xF8\xFC \xE6\xE5 \xE5\xF9\xB8 \xFD\xF2\xE8\xF5 \xEC\xFF\xE3\xEA\xE8\xF5 "
        "\xF4\xF0\xE0\xED\xF6\xF3\xE7\xF1\xEA\xE8\xF5 \xE1\xF3\xEB\xEE\xEA, \xE4\xE0 "
        "\xE2\xFB\xEF\xE5\xE9 \xF7\xE0\xFE. ABC 123!\r\n";
    std::vector<unsigned char> text(size);
    for (std::size_t i = 0; i < size; ++i) text[i] = kLine[i % (sizeof kLine - 1)];
    return text;
}

void BM_Memcpy(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    std::vector<unsigned char> source = SampleText(size), target(size);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), size);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

void BM_FastTransform(benchmark::State& state, tarvilon::TCipherDirection direction) {
    const auto size = static_cast<std::size_t>(state.range(0));
    std::vector<unsigned char> buffer = SampleText(size);
    for (auto _ : state) {
        // In place, as the program does with each chunk it reads. Encrypting
        // encrypted text changes little after the first pass, but the work per
        // byte does not depend on the bytes.
        tarvilon::FastTransform(buffer, direction);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

// The program's chunk size.
constexpr int64_t kChunk = 1 << 20;

BENCHMARK(BM_Memcpy)->Arg(16 << 10)->Arg(64 << 10)->Arg(256 << 10)->Arg(kChunk);
BENCHMARK_CAPTURE(BM_FastTransform, Encrypt, tarvilon::TCipherDirection::cdEncrypt)->Arg(16 << 10)->Arg(64 << 10)->Arg(256 << 10)->Arg(kChunk);
BENCHMARK_CAPTURE(BM_FastTransform, Decrypt, tarvilon::TCipherDirection::cdDecrypt)->Arg(16 << 10)->Arg(64 << 10)->Arg(256 << 10)->Arg(kChunk);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // In the report's header: which variant of the transform ran.
    benchmark::AddCustomContext("fast_transform", tarvilon::FastTransformTarget());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
