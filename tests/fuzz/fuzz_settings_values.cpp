// Fills the settings file with arbitrary rows (any key, any type tag, any SQLite value type), then reads every key
// back through the store the way the game does. Reads must give a value or the default, never crash.
#include "engine/core/log.h"
#include "platform/settings_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Consumes the input front to back; reads past the end give zeros and empty strings.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::string Text() {
        const size_t length = std::min<size_t>(Byte(), size_ - std::min(at_, size_));
        std::string text(reinterpret_cast<const char*>(data_ + at_), length);
        at_ += length;
        return text;
    }
    int64_t Integer() {
        uint64_t value = 0;
        for (int i = 0; i < 8; ++i) {
            value = (value << 8) | Byte();
        }
        return static_cast<int64_t>(value);
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// The store file lives in memory-backed storage when there is some, so each run costs no disk sync.
std::filesystem::path StoreFile() {
    const std::filesystem::path folder = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    return folder / ("party-fuzz-settings-" + std::to_string(getpid()) + ".db");
}

void WriteRows(const std::filesystem::path& file, Bytes& input, std::vector<std::string>& keys) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return;
    }
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF; BEGIN; DROP TABLE IF EXISTS settings;"
                 "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings(key, type, value) VALUES(?1, ?2, ?3)", -1, &insert,
                       nullptr);
    while (!input.Empty() && insert != nullptr) {
        const std::string key = input.Text();
        keys.push_back(key);
        sqlite3_bind_text64(insert, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        sqlite3_bind_int(insert, 2, static_cast<int8_t>(input.Byte()));
        switch (input.Byte() % 5) {
        case 0:
            sqlite3_bind_int64(insert, 3, input.Integer());
            break;
        case 1: {
            const int64_t bits = input.Integer();
            double value = 0;
            static_assert(sizeof value == sizeof bits);
            __builtin_memcpy(&value, &bits, sizeof value);
            sqlite3_bind_double(insert, 3, value);
            break;
        }
        case 2: {
            const std::string text = input.Text();
            sqlite3_bind_text64(insert, 3, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        case 3: {
            const std::string blob = input.Text();
            sqlite3_bind_blob64(insert, 3, blob.data(), blob.size(), SQLITE_TRANSIENT);
            break;
        }
        default:
            sqlite3_bind_null(insert, 3);
            break;
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr); // one commit per input keeps the run fast
    sqlite3_close(db);
}

} // namespace

void RemoveStoreFile() {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(StoreFile().string() + suffix, ignored);
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    std::atexit(RemoveStoreFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path file = StoreFile();
    Bytes input(data, size);
    std::vector<std::string> keys{"PlayerCount", "SoundOn", "ContentTop"};
    WriteRows(file, input, keys);
    {
        platform::SettingsStore store(file);
        for (const std::string& key : keys) {
            const bool present = store.HasKey(key);
            const int number = store.GetInt(key, 7);
            const float real = store.GetFloat(key, 0.5f);
            const std::string text = store.GetString(key, "default");
            if (!present && (number != 7 || real != 0.5f || text != "default")) {
                __builtin_trap(); // an absent key must read as its default
            }
        }
        // Writing over whatever was there must work and read back.
        store.SetInt("PlayerCount", 3);
        if (store.IsPersistent() && store.GetInt("PlayerCount", 0) != 3) {
            __builtin_trap();
        }
    }
    return 0;
}
