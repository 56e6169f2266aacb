// Writer and checker for scripts/kill_test.sh. Writes "rounds" over KEYS keys through the settings store, one key
// after the other (key k holds round r as an int, a float or a string by k % 3), and prints "ack N" after the Nth
// write returned. On start it reads the store back and prints "state N": N writes are in it. The writes are in
// order, so every key must hold the round of its neighbours or the one before: anything else is a lost or torn
// write, reported as "inconsistent ..." with exit code 3. A store that cannot be opened cleanly gives exit code 4.
#include "engine/core/log.h"
#include "platform/settings_store.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string KeyName(int key) {
    return "kill-test-" + std::to_string(key);
}

// Round held by key, -1 when absent, -2 when the value does not decode.
long ReadRound(const platform::SettingsStore& store, int key) {
    const std::string name = KeyName(key);
    if (!store.HasKey(name)) {
        return -1;
    }
    switch (key % 3) {
    case 0:
        return store.GetInt(name, -2);
    case 1: {
        const float value = store.GetFloat(name, -2.0f);
        const long round = static_cast<long>(value);
        return static_cast<float>(round) + 0.5f == value ? round : -2;
    }
    default: {
        const std::string text = store.GetString(name, "");
        return text.rfind("round-", 0) == 0 ? std::strtol(text.c_str() + 6, nullptr, 10) : -2;
    }
    }
}

void WriteRound(platform::SettingsStore& store, int key, long round) {
    const std::string name = KeyName(key);
    switch (key % 3) {
    case 0:
        store.SetInt(name, static_cast<int>(round));
        break;
    case 1:
        store.SetFloat(name, static_cast<float>(round) + 0.5f);
        break;
    default:
        store.SetString(name, "round-" + std::to_string(round));
        break;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s STORE KEYS [MAX_WRITES]\n", argv[0]);
        return 2;
    }
    const int keys = std::atoi(argv[2]);
    const long maxWrites = argc > 3 ? std::atol(argv[3]) : -1;
    bool storeComplained = false;
    engine::Log::SetSink([&storeComplained](engine::LogLevel level, std::string_view line) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        storeComplained = storeComplained || level == engine::LogLevel::Error;
    });
    platform::SettingsStore store(argv[1]);
    if (!store.IsPersistent() || storeComplained) {
        std::printf("unusable store\n");
        return 4;
    }
    std::vector<long> rounds;
    for (int key = 0; key < keys; ++key) {
        rounds.push_back(ReadRound(store, key));
    }
    // Valid states: keys 0..j-1 hold round r and keys j.. hold round r-1 (absent counts as round -1), so the
    // store holds the first r * keys + j writes.
    const long top = rounds.empty() ? -1 : rounds[0];
    size_t split = 0;
    while (split < rounds.size() && rounds[split] == top) {
        ++split;
    }
    const long rest = top < 0 ? top : top - 1;
    for (size_t key = split; key < rounds.size(); ++key) {
        if (top < -1 || rounds[key] != rest) {
            std::printf("inconsistent: key %zu holds round %ld after keys of round %ld\n", key, rounds[key], top);
            return 3;
        }
    }
    if (top < -1) {
        std::printf("inconsistent: key 0 does not decode\n");
        return 3;
    }
    const long done = top < 0 ? 0 : top * keys + static_cast<long>(split);
    std::printf("state %ld\n", done);
    std::fflush(stdout);
    for (long write = done; maxWrites < 0 || write < done + maxWrites; ++write) {
        WriteRound(store, static_cast<int>(write % keys), write / keys);
        std::printf("ack %ld\n", write + 1);
        std::fflush(stdout);
    }
    return 0;
}
