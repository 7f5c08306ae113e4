/*
 * Tests the registry emulation, which reads keys and values from an INI-style store file for each
 * root key. It covers opening keys with access checks, section matching that ignores case and
 * surrounding spaces, typed values turned into the byte layouts the registry calls return, buffer
 * sizes, bad handles, opening relative to an open key, and where the store file is looked for.
 * Each fixture test points the store directory at a fresh temporary directory. TearDown fails if
 * any key is still open, so every test closes what it opens.
 */
#include "platform/Registry.h"
#include "ScopedEnv.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

using namespace Registry;

namespace {

// Asks for more than reading, which the first test expects to be refused.
constexpr std::uint32_t AccessAskedOfOld = 0x2003F; // read control plus query, set, create, enumerate, notify, link

class RegistryTest : public ::testing::Test
{
protected:
    TempDir dir;
    // Members are set up in declaration order, so dir already exists when its path is taken here.
    StoreDirectoryForTesting storeDirectory{dir.path()};

    void TearDown() override { EXPECT_EQ(openKeyCount(), 0u) << "a key was left open"; }

    void store(const std::string& text) { writeBytes(dir.file("registry-HKEY_LOCAL_MACHINE.ini"), text); }

    // Opens key, reads one value into a 1,024-byte buffer, closes the key.
    struct Read
    {
        long rc;
        std::uint32_t type = REG_NONE;
        std::uint32_t size = 0;
        std::string data;
    };
    // If the open fails, the error comes back with no data. Otherwise size starts at the buffer's
    // 1,024 bytes and is set by the query to the bytes written, so data holds exactly the value's
    // bytes, including a text's NUL.
    Read read(const std::string& key, const std::string& value)
    {
        HKEY h = 0;
        long rc = RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &h);
        if (rc != ERROR_SUCCESS)
            return Read{rc, REG_NONE, 0, {}};
        std::array<std::uint8_t, 1024> buf{};
        Read r{0, REG_NONE, static_cast<std::uint32_t>(buf.size()), {}};
        r.rc = RegQueryValueEx(h, value, &r.type, buf.data(), &r.size);
        if (r.rc == ERROR_SUCCESS)
            r.data.assign(reinterpret_cast<const char*>(buf.data()), r.size);
        EXPECT_EQ(RegCloseKey(h), ERROR_SUCCESS);
        return r;
    }
};

TEST_F(RegistryTest, ReadAccessOpensAKeyWhereWriteAccessIsRefused)
{
    store("[SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\nPATH=/usr/bin/hardinfo\n");
    HKEY h = 0;
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", 0, AccessAskedOfOld, &h),
              ERROR_ACCESS_DENIED);
    // A refused open leaves the handle at 0 and counts no key as open.
    EXPECT_EQ(h, 0u);
    EXPECT_EQ(openKeyCount(), 0u);

    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", 0, KEY_READ, &h),
              ERROR_SUCCESS);
    EXPECT_NE(h, 0u);
    EXPECT_EQ(RegCloseKey(h), ERROR_SUCCESS);
    // A handle stays invalid once closed.
    EXPECT_EQ(RegCloseKey(h), ERROR_INVALID_HANDLE) << "closed twice";
}

struct KeyCase
{
    const char* name;
    const char* key;
    long expected;
};

class RegistryKeyTest : public RegistryTest, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(RegistryKeyTest, FindsKeysAsTheRegistryDoes)
{
    // The store has a comment line and a section name padded with spaces. The rows expect that
    // names match regardless of case and that an ancestor of a stored section opens. A sibling
    // whose name is only the start of a stored one ("Shared Tools" against "Shared Tools
    // Location") does not open, nor does a partial segment or a key below a stored one.
    store("; machine-wide store\n"
          "[SOFTWARE\\Microsoft\\Shared Tools Location]\n"
          "MSINFO=/opt/msinfo\n"
          "  [ SOFTWARE\\Vendor\\Deep\\Key ]  \n"
          "x=1\n");
    HKEY h = 0;
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, GetParam().key, 0, KEY_READ, &h), GetParam().expected);
    // Closed only when the open succeeded; a failed open leaves h at 0.
    if (h != 0)
        RegCloseKey(h);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, RegistryKeyTest,
    ::testing::Values(KeyCase{"Exact", "SOFTWARE\\Microsoft\\Shared Tools Location", ERROR_SUCCESS},
                      KeyCase{"OtherCase", "software\\MICROSOFT\\shared tools location", ERROR_SUCCESS},
                      KeyCase{"ParentOfAStoredKey", "SOFTWARE\\Vendor", ERROR_SUCCESS},
                      KeyCase{"SpacesAroundSectionName", "SOFTWARE\\Vendor\\Deep\\Key", ERROR_SUCCESS},
                      KeyCase{"SiblingWithLongerName", "SOFTWARE\\Microsoft\\Shared Tools", ERROR_FILE_NOT_FOUND},
                      KeyCase{"PrefixOfAName", "SOFTWARE\\Micro", ERROR_FILE_NOT_FOUND},
                      KeyCase{"BelowAStoredKey", "SOFTWARE\\Vendor\\Deep\\Key\\Sub", ERROR_FILE_NOT_FOUND}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegistryTest, ValuesCarryTheirTypeAndBytes)
{
    // CRLF line ends are read as well as LF.
    store("[K]\r\n"
          "Text=/usr/bin/hardinfo\r\n"
          "Quoted=\"  two spaces each side  \"\r\n"
          "Number=dword:00000100\r\n"
          "Bytes=hex:01,ff,00\r\n"
          "Typed=hex(2):41,00\r\n"
          "Broken=dword:xyz\r\n"
          "Twice=first\r\n"
          "twice=second\r\n");

    auto r = read("K", "Text");
    EXPECT_EQ(r.rc, ERROR_SUCCESS);
    EXPECT_EQ(r.type, REG_SZ);
    EXPECT_EQ(r.data, std::string("/usr/bin/hardinfo\0", 18)) << "a text ends with its NUL";

    // Value names match regardless of case. The quotes are removed and the inner spaces kept: 24
    // characters plus the NUL make 25.
    r = read("K", "quoted");
    EXPECT_EQ(r.data, std::string("  two spaces each side  \0", 25));

    r = read("K", "Number");
    EXPECT_EQ(r.type, REG_DWORD);
    // dword:00000100 is 256, stored low byte first.
    EXPECT_EQ(r.data, std::string("\x00\x01\x00\x00", 4)) << "little-endian";

    r = read("K", "Bytes");
    EXPECT_EQ(r.type, REG_BINARY);
    EXPECT_EQ(r.data, std::string("\x01\xff\x00", 3));

    r = read("K", "Typed");
    EXPECT_EQ(r.type, REG_EXPAND_SZ);
    // The number in parentheses sets the type, and the listed bytes are kept as given, with no NUL
    // added.
    EXPECT_EQ(r.data, std::string("A\0", 2));

    EXPECT_EQ(read("K", "Broken").rc, ERROR_FILE_NOT_FOUND) << "a malformed value is no value";
    // Twice and twice are one name regardless of case, and the later line wins.
    EXPECT_EQ(read("K", "Twice").data, std::string("second\0", 7)) << "the later line counts";
    EXPECT_EQ(read("K", "Missing").rc, ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, AValueLargerThanTheBufferIsNotCopied)
{
    // 1,023 characters plus the NUL fill the 1,024-byte buffer exactly; 1,024 plus the NUL need
    // 1,025.
    store("[K]\nFits=" + std::string(1023, 'a') + "\nLong=" + std::string(1024, 'b') + "\n");
    EXPECT_EQ(read("K", "Fits").rc, ERROR_SUCCESS) << "1,023 bytes and the NUL make 1,024";

    HKEY h = 0;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "K", 0, KEY_READ, &h), ERROR_SUCCESS);
    std::array<std::uint8_t, 1024> buf{};
    std::uint32_t size = 1024, type = REG_NONE;
    // When the buffer is too small, the call reports more data, sets size to what it would need
    // and writes nothing.
    EXPECT_EQ(RegQueryValueEx(h, "Long", &type, buf.data(), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 1025u) << "the size it would need";
    EXPECT_EQ(buf[0], 0) << "buffer left alone";

    size = 0;
    // A null data pointer asks only for the size, which succeeds.
    EXPECT_EQ(RegQueryValueEx(h, "Long", &type, nullptr, &size), ERROR_SUCCESS) << "size only";
    EXPECT_EQ(size, 1025u);
    RegCloseKey(h);
}

TEST_F(RegistryTest, MissingStoreAndBadHandles)
{
    HKEY h = 0;
    // No store file was written, so even the top key is not found.
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, &h), ERROR_FILE_NOT_FOUND);
    // 0x1234 is a handle no open call returned.
    EXPECT_EQ(RegOpenKeyEx(0x1234, "SOFTWARE", 0, KEY_READ, &h), ERROR_INVALID_HANDLE);
    std::uint32_t size = 4;
    std::uint8_t b[4];
    EXPECT_EQ(RegQueryValueEx(0x1234, "x", nullptr, b, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(0x1234), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, AKeyOpensBelowAnOpenKey)
{
    store("[SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\nPATH=/x\n");
    HKEY parent = 0, child = 0;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft", 0, KEY_READ, &parent), ERROR_SUCCESS);
    // The child's path is taken relative to the parent's.
    ASSERT_EQ(RegOpenKeyEx(parent, "Shared Tools\\MSINFO", 0, KEY_READ, &child), ERROR_SUCCESS);
    std::array<std::uint8_t, 16> buf{};
    std::uint32_t size = 16, type = 0;
    EXPECT_EQ(RegQueryValueEx(child, "PATH", &type, buf.data(), &size), ERROR_SUCCESS);
    // A value belongs to its exact key; the parent does not see the child's PATH.
    EXPECT_EQ(RegQueryValueEx(parent, "PATH", &type, buf.data(), &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(child);
    RegCloseKey(parent);
}

TEST(RegistryStorePath, MachineStoreIsFoundInTheSystemConfigurationDirectories)
{
    // The machine store is searched through XDG_CONFIG_DIRS in order, and a is skipped because it
    // lacks the file. If no directory holds it, the path falls back under /etc/xdg. The user store
    // sits under XDG_CONFIG_HOME whether or not it exists, and an unknown root gives an empty
    // path.
    TempDir a, b, home;
    std::filesystem::create_directories(b.file("Cardeno"));
    writeBytes(b.file("Cardeno/registry-HKEY_LOCAL_MACHINE.ini"), "");
    ScopedEnv dirs("XDG_CONFIG_DIRS", a.path() + ":" + b.path());
    ScopedEnv user("XDG_CONFIG_HOME", home.path());

    EXPECT_EQ(storePath(HKEY_LOCAL_MACHINE), b.file("Cardeno/registry-HKEY_LOCAL_MACHINE.ini"))
        << "the first directory that holds the store";
    EXPECT_EQ(storePath(HKEY_USERS), "/etc/xdg/Cardeno/registry-HKEY_USERS.ini") << "none holds it";
    EXPECT_EQ(storePath(HKEY_CURRENT_USER), home.file("Cardeno/registry-HKEY_CURRENT_USER.ini"));
    EXPECT_EQ(storePath(0x1234), "");
}

} // namespace
