// GL tests run with leak detection off: Mesa keeps allocations until the process ends, which
// LeakSanitizer reports as leaks. Under AddressSanitizer the program restarts itself once with
// detect_leaks=0 appended to ASAN_OPTIONS (later options win).
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
namespace {
__attribute__((constructor)) void restartWithoutLeakCheck() {
    const char* current = std::getenv("ASAN_OPTIONS");
    std::string options = current ? current : "";
    if (options.size() >= 14 && options.rfind("detect_leaks=0") == options.size() - 14) return;
    options += (options.empty() ? "" : ":") + std::string("detect_leaks=0");
    setenv("ASAN_OPTIONS", options.c_str(), 1);
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    for (std::size_t start = 0; start < all.size();) {
        std::size_t end = all.find('\0', start);
        if (end == std::string::npos) end = all.size();
        args.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv("/proc/self/exe", argv.data());
}
}  // namespace
#endif
