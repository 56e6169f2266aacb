/*
 * Runs the SQLite settings store on real files in temporary folders and in memory, covering typed
 * reads, deletion, and the opening of damaged, empty or unreachable files. Tests reopen the same
 * path to prove that values reached the disk, and count logged errors to prove that a recovery is
 * reported once. The lookup of the data folder is tested by changing environment variables, which
 * are put back afterwards.
 */
#include "platform/settings_store.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <sqlite3.h>

#include "engine/core/log.h"
#include "platform/data_dir.h"
#include "temp_folder.h"

namespace {

using platform::SettingsStore;

// Keeps the bytes as they are, whitespace included; a file that cannot be opened gives an empty
// string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SettingsStore, ValuesSurviveReopenAndAreVisibleToASecondConnectionAtOnce) {
    platform_test::TempFolder folder;
    const auto file = folder.Path() / "nested" / "settings.db";
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    const std::string binary("a\0b\xff", 4);
    {
        SettingsStore store(file);
        ASSERT_TRUE(store.IsPersistent());
        store.SetInt("PlayerCount", 4);
        store.SetFloat("ContentTop", -12.25f);
        store.SetString("AdStartingDay", "-8584975396854775808");
        store.SetString("Bytes", binary);
        store.SetInt("PlayerCount", 5);

        // Committed when the call returned: another connection already sees it while this one is open.
        SettingsStore other(file);
        EXPECT_EQ(other.GetInt("PlayerCount", 2), 5);
    }
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.GetInt("PlayerCount", 2), 5);
    EXPECT_EQ(reopened.GetFloat("ContentTop", 0.0f), -12.25f);
    EXPECT_EQ(reopened.GetString("AdStartingDay"), "-8584975396854775808");
    EXPECT_EQ(reopened.GetString("Bytes"), binary);
    EXPECT_EQ(reopened.GetInt("Missing", 2), 2);
}

// Values are not converted between types: "5" is not read as 5, nor 3 as 3.0. A key holds one
// value, so SetInt makes the earlier string unreadable.
TEST(SettingsStore, ReadOfAnotherTypeGivesTheDefaultAndASetReplacesTheType) {
    auto store = SettingsStore::InMemory();
    store->SetString("k", "5");
    EXPECT_EQ(store->GetInt("k", 7), 7);
    EXPECT_EQ(store->GetFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(store->GetString("k", "x"), "5");

    store->SetInt("k", 3);
    EXPECT_EQ(store->GetInt("k", 7), 3);
    EXPECT_EQ(store->GetFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(store->GetString("k", "x"), "x");

    // A NaN does not equal itself, hence isnan. SQLite turns a bound NaN into NULL, so bringing it
    // back takes special care in the store.
    store->SetFloat("nan", std::nanf(""));
    EXPECT_TRUE(std::isnan(store->GetFloat("nan", 1.0f)));
}

TEST(SettingsStore, DeleteKeyAndDeleteAll) {
    auto store = SettingsStore::InMemory();
    store->SetInt("a", 1);
    store->SetString("b", "two");
    store->SetFloat("c", 3.0f);
    EXPECT_TRUE(store->HasKey("a"));

    store->DeleteKey("a");
    // Deleting an absent key must be harmless and leave the other keys alone.
    store->DeleteKey("never-there");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", 9), 9);
    EXPECT_TRUE(store->HasKey("b"));

    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_FALSE(store->HasKey("c"));
    // Writing again shows that DeleteAll empties the store without making it unusable.
    store->SetInt("a", 4);
    EXPECT_EQ(store->GetInt("a"), 4);
}

TEST(SettingsStore, CorruptFileIsMovedAsideAndAFreshStoreWorks) {
    platform_test::TempFolder folder;
    const auto file = folder.Path() / "settings.db";
    std::string garbage;
    for (int i = 0; i < 200; ++i) {
        garbage += "this is not a database ";
    }
    // The temporary stream closes at the end of this statement, so the 4600 bytes (200 times 23)
    // are in the file before the store opens it.
    std::ofstream(file, std::ios::binary) << garbage;

    engine::LogCapture log;
    {
        // The store is closed before the folder is searched and the file reopened, so the 3 read
        // at the end comes from disk.
        SettingsStore store(file);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(log.ErrorCount(), 1u) << log.Errors();
        EXPECT_EQ(store.GetInt("PlayerCount", 2), 2);
        store.SetInt("PlayerCount", 3);
    }
    std::optional<std::filesystem::path> aside;
    // SQLite can keep -wal and -shm companions beside a database, and their names may share the
    // prefix; skipping them leaves the moved database itself.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        if (entry.path().filename().string().starts_with("settings.db.corrupt-") &&
            !entry.path().string().ends_with("-wal") && !entry.path().string().ends_with("-shm")) {
            aside = entry.path();
        }
    }
    ASSERT_TRUE(aside.has_value());
    EXPECT_EQ(ReadFile(*aside), garbage);
    EXPECT_TRUE(log.ContainsSubstring(aside->string()));
    EXPECT_EQ(SettingsStore(file).GetInt("PlayerCount", 2), 3);
}

TEST(SettingsStore, UnusableLocationFallsBackToMemory) {
    platform_test::TempFolder folder;
    // A regular file where the folder should be: nothing can be created below it, even by root.
    std::ofstream(folder.Path() / "blocker") << "x";
    engine::LogCapture log;
    SettingsStore store(folder.Path() / "blocker" / "settings.db");
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(log.ErrorCount(), 1u);
    // After the one logged error the store works as usual, but its values live in memory and not
    // in a file.
    store.SetInt("a", 1);
    EXPECT_EQ(store.GetInt("a"), 1);
}

// The override and PARTY_DATA_DIR are used as they stand, while the XDG and home folders get
// party-games appended. A relative XDG_DATA_HOME is passed over, in line with the XDG rule that
// such paths must be absolute.
TEST(DataDirectory, OverrideThenEnvironmentThenXdgThenHome) {
    struct SavedEnv {
        const char* name;
        std::optional<std::string> value;
    };
    std::vector<SavedEnv> saved;
    for (const char* name : {"PARTY_DATA_DIR", "XDG_DATA_HOME", "HOME"}) {
        const char* value = std::getenv(name);
        saved.push_back({name, value != nullptr ? std::optional<std::string>(value) : std::nullopt});
    }
    setenv("PARTY_DATA_DIR", "/tmp/party-env", 1);
    setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    setenv("HOME", "/tmp/home", 1);
    EXPECT_EQ(platform::DataDirectory("/tmp/flag"), "/tmp/flag");
    EXPECT_EQ(platform::DataDirectory(), "/tmp/party-env");
    unsetenv("PARTY_DATA_DIR");
    EXPECT_EQ(platform::DataDirectory(), "/tmp/xdg/party-games");
    setenv("XDG_DATA_HOME", "relative", 1);
    EXPECT_EQ(platform::DataDirectory(), "/tmp/home/.local/share/party-games");
    // The checks above are EXPECT, which carry on after a failure, so this loop is still reached
    // and later tests see the original environment. A variable that was unset is removed again,
    // not left empty.
    for (const SavedEnv& env : saved) {
        if (env.value) {
            setenv(env.name, env.value->c_str(), 1);
        } else {
            unsetenv(env.name);
        }
    }
}

} // namespace

namespace {

// Writes value under key with SQLite directly, bypassing the store's typed setters.
void WriteRawFloat(const std::filesystem::path& file, const char* key, double value) {
    // The row is made here too, so the UPDATE below finds one and changes nothing but its value.
    // The temporary store is closed again before SQLite opens the file directly.
    SettingsStore(file).SetFloat(key, 0.0f); // creates the table
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const std::string sql = "UPDATE settings SET value = " + std::to_string(value) + " WHERE key = '" + key + "'";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

} // namespace

// SQLite accepts a zero-length file as a new database without complaint, so the store itself has
// to notice it. Once a value has been written the file is no longer empty, and the next open logs
// nothing.
TEST(SettingsStore, ZeroLengthFileIsSaidOnceAndValuesWrittenAfterwardsStay) {
    platform_test::TempFolder folder;
    const auto file = folder.Path() / "settings.db";
    std::ofstream(file, std::ios::binary).flush();
    ASSERT_EQ(std::filesystem::file_size(file), 0u);
    engine::LogCapture log;
    {
        SettingsStore store(file);
        EXPECT_TRUE(store.IsPersistent());
        ASSERT_EQ(log.ErrorCount(), 1u) << log.Errors();
        EXPECT_TRUE(log.ContainsSubstring("was an empty file")) << log.Errors();
        store.SetInt("PlayerCount", 4);
    }
    log.Clear();
    EXPECT_EQ(SettingsStore(file).GetInt("PlayerCount", 2), 4);
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
}

// 1e300 fits a double, but a float ends near 3.4e38. Converting a number beyond that is undefined
// in C++, so the range has to be tested before the conversion; here the caller's 0.25 comes back.
TEST(SettingsStore, AStoredNumberOutsideAFloatsRangeReadsAsTheDefault) {
    platform_test::TempFolder folder;
    const auto file = folder.Path() / "settings.db";
    WriteRawFloat(file, "ContentTop", 1e300);
    EXPECT_EQ(SettingsStore(file).GetFloat("ContentTop", 0.25f), 0.25f);
}
