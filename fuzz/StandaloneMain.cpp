// Runs a fuzz target where libFuzzer is not at hand: every seed once, then
// random mutations of the seeds until the time is up. Without coverage it
// finds less than libFuzzer does, but any crash fails the run all the same;
// the input that crashed is written to fuzz-crash-input in the current folder.
// At the end it prints the executions and the executions per second.
//
//   fuzz_<target> [-seconds=N] [-seed=N] [-max_len=BYTES] SEED_FILE_OR_FOLDER...
#include "Number.h"

#include <algorithm>
#include <csignal>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

// Each target file defines this entry point; the runner is linked with one of them and calls it
// once per input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

// Points at the input being run so the signal handler can save it; it is null between runs, and a
// crash then writes nothing.
const std::string* g_current = nullptr;

// Uses only open, write and close, which may be called inside a signal handler. It then restores
// the default action and raises the signal again, so the process still ends by that signal and the
// run fails.
void OnCrash(int signal) {
    if (g_current) {
        const int fd = ::open("fuzz-crash-input", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            [[maybe_unused]] const auto written = ::write(fd, g_current->data(), g_current->size());
            ::close(fd);
        }
        const char note[] = "crash: the input is in fuzz-crash-input\n";
        [[maybe_unused]] const auto n = ::write(2, note, sizeof note - 1);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void Run(const std::string& input) {
    g_current = &input;
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    g_current = nullptr;
}

// Pieces of the formats the targets read, spliced in by the mutator.
const std::vector<std::string> kTokens = {
    "<", ">", "</", "/>", "=\"", "\"", "'", "&", ";", "&#0;", "&#x10FFFF;", "&amp;", "<![CDATA[", "]]>", "<!--", "-->",
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>", "<?xml version=\"1.0\" encoding=\"UTF-7\"?>",
    "<?xml version=\"1.0\" encoding=\"UTF-16\"?>", "<!DOCTYPE d [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>", "&e;",
    "<DOCUMENT>", "<HEAD pr_locked=\"1\" date_update=\"\" version=\"\"/>", "<STATION CODE=\"1\">", "</STATION>",
    "NAME_FULL_UKR=\"", "<MSG NUM=\"1\" BTN=\"16\">", "<TEXT><UKR>", "</UKR>", "%1", "%2", "&lt;BR&gt;", "<FORM NAME=\"",
    "[Stationdesk]", "[", "]", "=", "\r\n", "\n", ";", "\"", "Path = ", "Size = ", "Attributes = ", "A -rw-r--r--",
    "D drwxr-xr-x", "A lrwxrwxrwx", "../", "..\\", "/", "C:", "\xff\xfe", "\xef\xbb\xbf", "\xc3\x28", "\xe9", "-1",
    "18446744073709551616", "0,5", "1.5e308",
};

std::string Mutate(std::string s, const std::vector<std::string>& seeds, std::mt19937_64& random, std::size_t maxLen) {
    // pick(n) gives 0 to n-1, and 0 when n is 0, so an empty range never divides by zero.
    auto pick = [&](std::size_t n) { return n == 0 ? std::size_t(0) : static_cast<std::size_t>(random() % n); };
    // Each input gets one to eight mutation steps.
    const int steps = 1 + static_cast<int>(pick(8));
    for (int i = 0; i < steps; ++i) {
        const std::size_t at = pick(s.size() + 1);
        switch (pick(7)) {
            case 0: if (!s.empty()) s[pick(s.size())] ^= static_cast<char>(1u << pick(8)); break;
            case 1: if (!s.empty()) s[pick(s.size())] = static_cast<char>(random()); break;
            case 2: s.insert(at, kTokens[pick(kTokens.size())]); break;
            // Erases 1 to 64 bytes from at, never past the end. When at equals the size the bound
            // is 0, pick gives 0, and erasing one byte at the end removes nothing.
            case 3: if (!s.empty()) s.erase(at, 1 + pick(std::min<std::size_t>(64, s.size() - std::min(at, s.size())))); break;
            case 4: if (!s.empty()) { const std::size_t from = pick(s.size()); s.insert(at, s.substr(from, 1 + pick(64))); } break;
            // Keeps s up to at and appends up to 4095 bytes taken from a random point of a seed,
            // crossing two inputs.
            case 5: { const std::string& other = seeds[pick(seeds.size())]; const std::size_t from = pick(other.size() + 1);
                      s = s.substr(0, at) + other.substr(from, pick(4096)); } break;
            default: s.insert(at, std::string(1 + pick(8), static_cast<char>(random()))); break;
        }
    }
    // This cut alone keeps the size at or below maxLen, since inserts and splices can make the
    // input grow.
    if (s.size() > maxLen) s.resize(maxLen);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    long long seconds = 3;
    std::size_t maxLen = 1u << 20;
    unsigned long long seed = std::random_device{}();
    std::vector<std::string> seeds;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // A value that does not parse leaves the default of 3 seconds.
        if (a.rfind("-seconds=", 0) == 0) seconds = vandrel::number::ParseInteger(a.substr(9)).value_or(3);
        else if (a.rfind("-max_len=", 0) == 0)
            maxLen = static_cast<std::size_t>(std::max(1ll, vandrel::number::ParseInteger(a.substr(9)).value_or(1ll << 20)));
        else if (a.rfind("-seed=", 0) == 0) seed = static_cast<unsigned long long>(vandrel::number::ParseInteger(a.substr(6)).value_or(1));
        else {
            std::vector<fs::path> files;
            if (fs::is_directory(a)) {
                for (const auto& e : fs::directory_iterator(a))
                    if (e.is_regular_file()) files.push_back(e.path());
            } else {
                files.push_back(a);
            }
            for (const auto& f : files) {
                std::ifstream in(f, std::ios::binary);
                seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
        }
    }
    // With no seed files one empty input is used, so the modulo by seeds.size() below never
    // divides by zero.
    if (seeds.empty()) seeds.emplace_back();
    // The handlers are set before the first run, so a seed that crashes is saved as well.
    for (int s : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(s, OnCrash);
    for (const auto& s : seeds) Run(s);
    std::mt19937_64 random(seed);
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::seconds(seconds);
    // The seed runs are counted too, although the rate below divides by the time of the mutation
    // runs alone.
    long long runs = static_cast<long long>(seeds.size());
    while (std::chrono::steady_clock::now() < end) {
        Run(Mutate(seeds[static_cast<std::size_t>(random() % seeds.size())], seeds, random, maxLen));
        ++runs;
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%lld runs without a crash (seed %llu), %s exec/s\n", runs, seed,
                vandrel::number::Integer(static_cast<long long>(static_cast<double>(runs) / std::max(elapsed, 0.001))).c_str());
    return 0;
}
