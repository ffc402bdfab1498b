/*
 * Runs a harness over its seeds and then over random mutants of them until a run or time limit is
 * reached. Run() sets up the findings folder and the signal handlers, and RunOne() publishes each
 * input through `currentInput` while the harness has it. When the harness aborts, faults or
 * overruns its alarm, the input is written to the findings folder and the process ends. This state
 * is global, so only one loop can run at a time.
 */
#include "fuzz/MutationLoop.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>

#include <fcntl.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define FUZZ_HAS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FUZZ_HAS_SANITIZER 1
#endif
#endif
#if defined(FUZZ_HAS_SANITIZER)
#include <sanitizer/common_interface_defs.h>
#endif

namespace fuzz {
namespace {

// What the signal handlers and the sanitizer's last words need: plain memory, set before each run.
const std::string* currentInput = nullptr;
char findingsFolder[4096] = {};

// Findings are named by this hash, so the same bytes failing in the same way go to the same file.
std::uint64_t Hash(const std::string& bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

// Async-signal-safe: only open, write and close on memory prepared beforehand.
void SaveCurrentInput(const char* kind) {
    if (currentInput == nullptr || findingsFolder[0] == '\0')
        return;
    char path[4200];
    std::uint64_t h = Hash(*currentInput);
    char hex[17];
    for (int i = 15; i >= 0; --i, h >>= 4)
        hex[i] = "0123456789abcdef"[h & 15];
    hex[16] = '\0';
    std::size_t n = 0;
    for (const char* parts[] = {findingsFolder, "/", kind, "-", hex}; const char* part : parts) {
        // A folder of at most 4095 characters, "/timeout-" and 16 digits come to 4120, so the name
        // fits in 4200 with its terminator.
        for (const char* c = part; *c != '\0' && n + 1 < sizeof path; ++c)
            path[n++] = *c;
    }
    path[n] = '\0';
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    const char* data = currentInput->data();
    std::size_t left = currentInput->size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written <= 0)
            break;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    ::close(fd);
    const char note[] = "fuzz: the input was kept as ";
    [[maybe_unused]] ssize_t ignored = ::write(2, note, sizeof note - 1);
    ignored = ::write(2, path, n);
    ignored = ::write(2, "\n", 1);
}

void OnFatalSignal(int signal) {
    SaveCurrentInput("crash");
    // With the default action back in place, the raised signal ends the process instead of coming
    // here again, and a parent sees the real signal as the cause.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// _exit() skips exit handlers and static destructors, which must not run from a signal handler
// that may have interrupted a memory allocation.
void OnTimeout(int) {
    SaveCurrentInput("timeout");
    const char note[] = "fuzz: an input ran past the time limit\n";
    [[maybe_unused]] ssize_t ignored = ::write(2, note, sizeof note - 1);
    ::_exit(70);
}

void InstallHandlers() {
    // An abort is how a harness reports a broken promise; the sanitizer reports the other faults itself (its
    // handlers stay in place) and calls back before it ends the process.
    std::signal(SIGABRT, &OnFatalSignal);
    std::signal(SIGALRM, &OnTimeout);
#if defined(FUZZ_HAS_SANITIZER)
    __sanitizer_set_death_callback([] { SaveCurrentInput("crash"); });
#else
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        std::signal(signal, &OnFatalSignal);
#endif
}

// Numbers that sit on the edges readers get wrong, and JSON that nests.
const char* const kBuiltinTokens[] = {
    "{",
    "}",
    "[",
    "]",
    "\"",
    ":",
    ",",
    "null",
    "true",
    "false",
    "0",
    "-0",
    "-1",
    "1.5",
    "1e400",
    "-1e400",
    "1e38",
    "3.5e38",
    "1e-45",
    "2147483648",
    "-2147483649",
    "4294967297",
    "1e10",
    "NaN",
    "1e300",
    "9223372036854775808",
    "18446744073709551616",
    "\"\\ud800\"",
    "\"\\u0000\"",
    "\xff",
    "\xc3",
    "\n",
    "[[[[[[[[",
    "{\"a\":{\"a\":",
    "\"=\"",
    "==",
};

}  // namespace

MutationLoop::MutationLoop(const Harness& harness, std::vector<std::string> seeds, std::vector<std::string> dictionary)
    : harness(harness), seeds(std::move(seeds)), tokens(std::move(dictionary)) {
    // Mutant() indexes seeds and tokens unchecked, so neither list may be empty; the built-in
    // tokens see to the second. `this->` is needed because the parameter of the same name has been
    // moved from.
    if (this->seeds.empty())
        this->seeds.emplace_back();
    for (const char* token : kBuiltinTokens)
        tokens.emplace_back(token);
}

// Starts from one random seed and applies one to eight edits, each to the result of the one
// before. All choices come from `random`, so the same build with the same seeds, tokens and random
// seed repeats the same mutants.
std::string MutationLoop::Mutant(std::mt19937_64& random) const {
    auto below = [&](std::size_t n) { return n == 0 ? std::size_t{0} : static_cast<std::size_t>(random() % n); };
    std::string data = seeds[below(seeds.size())];
    const int edits = 1 + static_cast<int>(below(8));
    for (int e = 0; e < edits; ++e) {
        // May equal the size, which erase, insert and resize accept: they then work at the very
        // end.
        const std::size_t at = below(data.size() + 1);
        switch (below(10)) {
            case 0:  // flip a bit
                if (!data.empty())
                    data[below(data.size())] ^= static_cast<char>(1u << below(8));
                break;
            case 1:  // a random byte
                if (!data.empty())
                    data[below(data.size())] = static_cast<char>(random());
                break;
            case 2:  // cut a range
                // With 100 bytes and `at` 90, min(10, 64) + 1 makes below() give 0 to 10, so the
                // cut stays inside the data.
                data.erase(at, below(std::min<std::size_t>(data.size() - at, 64) + 1));
                break;
            case 3: {  // copy a range somewhere else
                if (data.empty())
                    break;
                const std::size_t from = below(data.size());
                const std::string piece = data.substr(from, 1 + below(std::min<std::size_t>(data.size() - from, 256)));
                data.insert(below(data.size() + 1), piece);
                break;
            }
            case 4:  // a token
            case 5:
                data.insert(at, tokens[below(tokens.size())]);
                break;
            case 6: {  // a number becomes an edge number
                // The match starts at a digit, so a minus sign before it stays: from -12.5 only
                // 12.5 is replaced. The replacement can be any token, a bracket too.
                const std::size_t digit = data.find_first_of("0123456789", at);
                if (digit == std::string::npos)
                    break;
                const std::size_t end = data.find_first_not_of("0123456789.eE+-", digit);
                data.replace(digit, (end == std::string::npos ? data.size() : end) - digit,
                             tokens[below(tokens.size())]);
                break;
            }
            case 7: {  // splice in a piece of another seed
                const std::string& other = seeds[below(seeds.size())];
                if (other.empty())
                    break;
                const std::size_t from = below(other.size());
                data.insert(at, other.substr(from, 1 + below(std::min<std::size_t>(other.size() - from, 512))));
                break;
            }
            case 8:  // cut the end off
                data.resize(at);
                break;
            default:  // nest what follows
                data.insert(at, std::string(1 + below(300), below(2) == 0 ? '[' : '{'));
                break;
        }
    }
    // Cut only after the last edit, so the data may outgrow the limit in between. Seeds that Run()
    // feeds unchanged are not cut.
    if (data.size() > maxLength)
        data.resize(maxLength);
    return data;
}

void MutationLoop::RunOne(const std::string& input) {
    // The handlers follow this pointer, so the string has to outlive the run. It is cleared
    // afterwards so that a failure between runs is not blamed on an input.
    currentInput = &input;
    harness.run(Input(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()));
    currentInput = nullptr;
}

std::uint64_t MutationLoop::Run(const Settings& settings) {
    maxLength = settings.maxLength;
    const std::string folder = settings.findings.string();
    // Copied before the handlers are installed, as they read only this array. A path that leaves
    // no room for its terminator is not copied.
    if (!folder.empty() && folder.size() < sizeof findingsFolder) {
        std::error_code ec;
        std::filesystem::create_directories(settings.findings, ec);
        std::memcpy(findingsFolder, folder.c_str(), folder.size() + 1);
    }
    InstallHandlers();
    const auto start = std::chrono::steady_clock::now();
    std::mt19937_64 random(settings.seed);
    std::uint64_t runs = 0;
    // 0 switches a limit off; with both set, the first one reached ends the loop. It is asked only
    // between inputs, so the last input can overrun the time.
    auto more = [&] {
        if (settings.runs > 0 && runs >= settings.runs)
            return false;
        if (settings.seconds > 0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= settings.seconds)
            return false;
        return true;
    };
    // Unchanged seeds come first and count as runs: with 8 seeds and a limit of 5, five seeds run
    // and no mutant does. Each alarm() replaces the one before, so the timeout is per input.
    for (std::size_t i = 0; i < seeds.size() && more(); ++i, ++runs) {
        ::alarm(settings.timeoutSeconds);
        RunOne(seeds[i]);
    }
    while (more()) {
        const std::string input = Mutant(random);
        ::alarm(settings.timeoutSeconds);
        RunOne(input);
        ++runs;
    }
    ::alarm(0);
    return runs;
}

// Each line gives the text between its first and last quote, so a name before it is ignored. Lines
// that are blank, start with # or lack two quotes are skipped, and a file that cannot be opened
// gives no tokens.
std::vector<std::string> MutationLoop::ReadDictionary(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t open = line.find('"');
        const std::size_t close = line.rfind('"');
        if (line.find_first_not_of(" \t") == std::string::npos || line[line.find_first_not_of(" \t")] == '#' ||
            open == std::string::npos || close <= open)
            continue;
        std::string token;
        for (std::size_t i = open + 1; i < close; ++i) {
            // A backslash before x and two hex digits makes one byte, so \x7b becomes {. Before
            // anything else it is dropped and the next character is taken as it is: \" gives a
            // quote, \n the letter n.
            if (line[i] != '\\' || i + 1 >= close) {
                token += line[i];
            } else if (line[i + 1] == 'x' && i + 3 < close && std::isxdigit(static_cast<unsigned char>(line[i + 2])) &&
                       std::isxdigit(static_cast<unsigned char>(line[i + 3]))) {
                token += static_cast<char>(std::stoi(line.substr(i + 2, 2), nullptr, 16));
                i += 3;
            } else {
                token += line[++i];
            }
        }
        out.push_back(token);
    }
    return out;
}

}  // namespace fuzz
