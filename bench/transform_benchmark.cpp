// The in-memory work of a run beside copies of the same buffer: the fast
// transform (from one buffer into another, as the program does each chunk)
// beside memcpy and a plain copy loop, for a buffer in the cache (64 KiB) and one that is not
// (1 MiB); and the --utf8 conversions of the program's chunk, by the
// variant the program uses and by each one. bench/run.sh prints the ratios;
// run this alone for the raw figures.
//
// Two copies are the peer because glibc's memcpy is not always the fastest
// copy: on some processors (AMD Zen 3 under KVM, measured) it copies 16 to
// 64 KiB with REP MOVSB at a tenth of the speed of a loop of vector moves.

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/utf8/utf8_cipher.h"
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

void Report(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void BM_Memcpy(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    std::vector<unsigned char> source = SampleText(size), target(size);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), size);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    Report(state, size);
}

// Two vectors of 32 bytes a step: moves as wide as the processor takes
// (AVX2 where there is, like the transform it is held to; two 16-byte moves
// each elsewhere).
typedef unsigned char Vector32 __attribute__((vector_size(32)));
void CopyLoop(unsigned char* to, const unsigned char* from, std::size_t size) {
    for (std::size_t i = 0; i + 64 <= size; i += 64) {
        Vector32 a, b;
        std::memcpy(&a, from + i, 32);
        std::memcpy(&b, from + i + 32, 32);
        std::memcpy(to + i, &a, 32);
        std::memcpy(to + i + 32, &b, 32);
    }
}
#if defined(__x86_64__)
__attribute__((target("avx2"))) void CopyLoopAvx2(unsigned char* to, const unsigned char* from, std::size_t size) {
    for (std::size_t i = 0; i + 64 <= size; i += 64) {
        Vector32 a, b;
        std::memcpy(&a, from + i, 32);
        std::memcpy(&b, from + i + 32, 32);
        std::memcpy(to + i, &a, 32);
        std::memcpy(to + i + 32, &b, 32);
    }
}
#endif

void BM_CopyLoop(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    std::vector<unsigned char> source = SampleText(size), target(size);
    auto copy = CopyLoop;
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2")) copy = CopyLoopAvx2;
#endif
    for (auto _ : state) {
        copy(target.data(), source.data(), size);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    Report(state, size);
}

void BM_FastTransform(benchmark::State& state, tarvilon::TCipherDirection direction) {
    const auto size = static_cast<std::size_t>(state.range(0));
    std::vector<unsigned char> source = SampleText(size), target(size);
    for (auto _ : state) {
        tarvilon::FastTransform(source, target, direction);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    Report(state, size);
}

// The committed letter, repeated: Russian with capitals, quotes, a dash, №.
std::vector<unsigned char> Letter(const char* file, std::size_t size) {
    std::ifstream in(std::string(TARVILON_BENCH_FIXTURES) + "/" + file, std::ios::binary);
    const std::vector<unsigned char> letter{std::istreambuf_iterator<char>(in), {}};
    std::vector<unsigned char> text;
    while (text.size() + letter.size() <= size) text.insert(text.end(), letter.begin(), letter.end());
    return text;
}

using Utf8Conversion = tarvilon::Utf8Step (*)(std::span<const unsigned char>, std::span<unsigned char>);

// Bytes per second of the UTF-8 side, by the variant the program uses or by
// the one given.
void EncryptFromUtf8With(benchmark::State& state, Utf8Conversion encrypt) {
    const std::vector<unsigned char> utf8 = Letter("letter-utf8.txt", static_cast<std::size_t>(state.range(0)));
    std::vector<unsigned char> out(utf8.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(encrypt(utf8, out));
        benchmark::ClobberMemory();
    }
    Report(state, utf8.size());
}

void DecryptToUtf8With(benchmark::State& state, Utf8Conversion decrypt) {
    const std::vector<unsigned char> cipher = Letter("letter-1251.enc", static_cast<std::size_t>(state.range(0)) / 2);
    std::vector<unsigned char> out(cipher.size() * 3);
    std::size_t produced = 0;
    for (auto _ : state) {
        produced = decrypt(cipher, out).produced;
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    Report(state, produced);
}

void BM_EncryptFromUtf8(benchmark::State& state) { EncryptFromUtf8With(state, tarvilon::EncryptFromUtf8); }
void BM_DecryptToUtf8(benchmark::State& state) { DecryptToUtf8With(state, tarvilon::DecryptToUtf8); }

constexpr int64_t kInCache = 64 << 10, kOutOfCache = 1 << 20;
// The program's chunk, on its UTF-8 side.
constexpr int64_t kChunk = 256 << 10;

BENCHMARK(BM_Memcpy)->Arg(kInCache)->Arg(kOutOfCache);
BENCHMARK(BM_CopyLoop)->Arg(kInCache)->Arg(kOutOfCache);
BENCHMARK_CAPTURE(BM_FastTransform, Encrypt, tarvilon::TCipherDirection::cdEncrypt)->Arg(kInCache)->Arg(kOutOfCache);
BENCHMARK_CAPTURE(BM_FastTransform, Decrypt, tarvilon::TCipherDirection::cdDecrypt)->Arg(kInCache)->Arg(kOutOfCache);
BENCHMARK(BM_EncryptFromUtf8)->Arg(kChunk);
BENCHMARK(BM_DecryptToUtf8)->Arg(kChunk);

// The same for each variant the processor runs, named after it
// (BM_EncryptFromUtf8/ssse3/262144), to hold each against its own earlier
// builds.
void RegisterEveryUtf8Variant() {
    for (const tarvilon::Utf8CipherVariant& variant : tarvilon::Utf8CipherVariants()) {
        benchmark::RegisterBenchmark((std::string("BM_EncryptFromUtf8/") + variant.name).c_str(), EncryptFromUtf8With,
                                     variant.encryptFromUtf8)
            ->Arg(kChunk);
        benchmark::RegisterBenchmark((std::string("BM_DecryptToUtf8/") + variant.name).c_str(), DecryptToUtf8With,
                                     variant.decryptToUtf8)
            ->Arg(kChunk);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RegisterEveryUtf8Variant();
    // In the report's header: which variants ran.
    benchmark::AddCustomContext("fast_transform", tarvilon::FastTransformTarget());
    benchmark::AddCustomContext("utf8_cipher", tarvilon::Utf8CipherVariants().back().name);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
