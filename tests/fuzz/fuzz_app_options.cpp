// Feeds arbitrary command lines to the app's option parser: the input is split into arguments at NUL bytes.
#include "engine/host/app_options.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> arguments;
    size_t start = 0;
    while (start <= input.size()) {
        const size_t end = std::min(input.find('\0', start), input.size());
        arguments.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    const engine::AppOptionsResult parsed = engine::ParseAppOptions(arguments);
    if (parsed.ok && (parsed.options.width <= 0 || parsed.options.height <= 0 || parsed.options.frames < 0 ||
                      parsed.options.players < 0 || parsed.options.players > 6)) {
        __builtin_trap(); // accepted options must be usable
    }
    return 0;
}
