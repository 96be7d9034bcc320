// Adapting a scanned A4 page (300 dpi, 2480 x 3508 pixels) to the screen at
// 96 dpi (793 x 1122 pixels), per bit depth:
//   Adapt/<bits>         the adaptation of the pixels alone (target: at most
//                        2 ns per destination pixel);
//   ReadAndAdapt/<bits>  reading the bitmap file and building the page's
//                        device bitmap (target: 10 times the faster peer);
//   PeerConvert/<bits>   convert IN.bmp -sample 793x1122 OUT.bmp
//   PeerNetpbm/<bits>    bmptopnm IN.bmp | pamscale -nomix -width 793
//                        -height 1122 | ppmtobmp > OUT.bmp
// The scans are written by ImageMagick into a temporary directory first.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include "bytes_le.h"
#include "image.h"
#include "peer_command.h"
#include "scripted_messages.h"
#include "work_dir.h"

using namespace zorvan;

namespace {

constexpr int kSourceWidth = 2480, kSourceHeight = 3508;
// The page in twentieths of a point, 1440 to the inch: 210 mm / 25.4 * 1440 = 11905.5, rounded to
// 11906, and 297 mm likewise gives 16838.
constexpr int kPageWidthTwips = 11906, kPageHeightTwips = 16838; // 210 x 297 mm
constexpr int kDestWidth = 793, kDestHeight = 1122;

// The scan at `bits` per pixel, made once by ImageMagick.
std::string scan(int bits) {
    // Shared by all benchmarks of the process, so that each depth is generated once and ours and
    // the peers read the same file. A failed attempt is not recorded, and the next call tries
    // again.
    static std::map<int, std::string> made;
    if (auto found = made.find(bits); found != made.end())
        return found->second;
    const std::string path = (bench::workDir() / ("a4_" + std::to_string(bits) + ".bmp")).string();
    std::string options;
    // The options settle the depth: 200 colours are too many for the 16 palette entries of 4 bits
    // and so need 8, while 24 takes the default branch.
    switch (bits) {
    case 1:
        options = "-threshold 50% -monochrome";
        break;
    case 4:
        options = "-colors 16";
        break;
    case 8:
        options = "-colors 200";
        break;
    default:
        options = "-type truecolor";
    }
    const std::string command = "convert -size " + std::to_string(kSourceWidth) + "x" +
                                std::to_string(kSourceHeight) +
                                " gradient:red-blue -swirl 180 -wave 40x300 " + options +
                                " -compress none BMP3:" + path + " 2>/dev/null";
    // An empty path tells the caller that there is no scan.
    if (std::system(command.c_str()) != 0)
        return {};
    made[bits] = path;
    return path;
}

// Takes the header by path and the pixels through a descriptor opened here. The result is null
// when either step fails; otherwise the caller owns the image.
std::unique_ptr<Image> readScan(const std::string& path, Progress& meter) {
    std::unique_ptr<Image> image(Image::processHeader(path.c_str()));
    if (image == nullptr)
        return nullptr;
    const int file = ::open(path.c_str(), O_RDONLY);
    const int result = image->readImage(file, meter);
    ::close(file);
    // The move is needed because the image is an operand of the conditional, not returned by its
    // plain name, and a unique_ptr cannot be copied.
    return result == 0 ? std::move(image) : nullptr;
}

void perDestinationPixel(benchmark::State& state) {
    // The two flags turn the count into time / (pixels * iterations). With 793 * 1122 = 889746
    // pixels, an iteration of 1.78 ms shows as about 2 ns.
    state.counters["per_dest_pixel"] = benchmark::Counter(
        static_cast<double>(kDestWidth) * kDestHeight,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Adapt(benchmark::State& state) {
    platform::ScriptedMessages boxes;
    SilentProgress meter;
    // Generating and reading the scan stay ahead of the loop, so only the adaptation is timed.
    auto image = readScan(scan(static_cast<int>(state.range(0))), meter);
    if (image == nullptr) {
        state.SkipWithError("no scan (ImageMagick missing?)");
        return;
    }
    const std::uint8_t* dib = image->dibBytes();
    const int colours = getNumColors(BitmapInfoHeader::load(dib));
    // The destination's header is a copy of the source's: 40 bytes of BITMAPINFOHEADER and 4 bytes
    // per palette entry, so 40 + 4 * 16 = 104 bytes with 16 colours. Only width and height, at
    // offsets 4 and 8, are then replaced; depth and palette stay those of the source.
    std::vector<std::uint8_t> adapted(dib, dib + 40 + 4 * colours);
    storeLe32(adapted.data() + 4, kDestWidth);
    storeLe32(adapted.data() + 8, kDestHeight);
    for (auto _ : state) {
        // Declared inside the loop, so each iteration starts with an empty block and its release
        // counts in the time.
        ImageBlock bits;
        if (adaptBits(dib, adapted.data(), bits, meter) != 0)
            state.SkipWithError("adaptation failed");
        benchmark::DoNotOptimize(bits.get());
    }
    perDestinationPixel(state);
}

void ReadAndAdapt(benchmark::State& state) {
    platform::ScriptedMessages boxes;
    const std::string path = scan(static_cast<int>(state.range(0)));
    if (path.empty()) {
        state.SkipWithError("no scan (ImageMagick missing?)");
        return;
    }
    const Device screen(96, 96);
    for (auto _ : state) {
        SilentProgress meter;
        auto image = readScan(path, meter);
        // The order matters: the image must exist before its bitmap is built, and the bitmap must
        // be built before its width is looked at.
        if (image == nullptr ||
            image->mkMemHdc(screen, kPageWidthTwips, kPageHeightTwips, meter) != 0 ||
            image->getBitmap()->desc.bmWidth != kDestWidth)
            state.SkipWithError("read or adaptation failed");
        benchmark::DoNotOptimize(image.get());
    }
    // A fixed figure describing the input, not a rate; MB means 1024 * 1024 bytes here.
    state.counters["file_MB"] =
        static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
}

void PeerConvert(benchmark::State& state) {
    // Fetched before the command is timed, so a scan made at this point does not count against the
    // peer.
    const std::string in = scan(static_cast<int>(state.range(0)));
    const std::string out = (bench::workDir() / "convert_out.bmp").string();
    bench::timeCommand(state, "convert " + in + " -sample 793x1122 " + out);
}

void PeerNetpbm(benchmark::State& state) {
    const std::string in = scan(static_cast<int>(state.range(0)));
    const std::string out = (bench::workDir() / "netpbm_out.bmp").string();
    bench::timeCommand(state, "bmptopnm " + in +
                                  " 2>/dev/null | pamscale -nomix -width 793 -height 1122 | "
                                  "ppmtobmp > " +
                                  out + " 2>/dev/null");
}

} // namespace

BENCHMARK(Adapt)->Arg(1)->Arg(4)->Arg(8)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadAndAdapt)->Arg(1)->Arg(4)->Arg(8)->Arg(24)->Unit(benchmark::kMillisecond);
// With manual time the library takes each iteration's duration from what the benchmark itself
// reports, and the fixed count keeps it from choosing a number of process starts of its own.
BENCHMARK(PeerConvert)
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->Arg(24)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(PeerNetpbm)
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->Arg(24)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
