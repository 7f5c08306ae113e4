#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A small stand-in for the system registry: open a key, query a value, close
// the key, with the classic result codes, value types and access rights.
//
// Each root key is backed by a text store of its own, read when a key is
// opened and never written by the program (set-up writes it):
//
//   ; one section per key, the key's path below the root as its name
//   [SOFTWARE\Microsoft\Shared Tools\MSINFO]
//   PATH=/usr/bin/hardinfo          text (type 1); "..." keeps spaces at the ends
//   Count=dword:0000002a            32-bit number (type 4), hexadecimal
//   Blob=hex:01,02,ff               bytes (type 3); hex(N): gives type N
//
// Key paths and value names compare without regard to ASCII case. A key
// exists when its section or a section below it does. Text is UTF-8; a text
// value's data ends with a NUL byte, which counts towards its size.
//
// Where the stores live (storePath): HKEY_CURRENT_USER in
// $XDG_CONFIG_HOME/Cardeno (default ~/.config/Cardeno); the other roots, the
// machine-wide ones, in the first of $XDG_CONFIG_DIRS (then /etc/xdg) whose
// Cardeno folder holds the store. The file is named registry-<ROOT>.ini,
// e.g. /etc/xdg/Cardeno/registry-HKEY_LOCAL_MACHINE.ini.
namespace Registry {

using HKEY = std::uint32_t;
inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr HKEY HKEY_USERS = 0x80000003u;

// Result codes.
inline constexpr long ERROR_SUCCESS = 0;
inline constexpr long ERROR_FILE_NOT_FOUND = 2;
inline constexpr long ERROR_ACCESS_DENIED = 5;
inline constexpr long ERROR_INVALID_HANDLE = 6;
inline constexpr long ERROR_INVALID_PARAMETER = 87;
inline constexpr long ERROR_MORE_DATA = 234;

// Access rights.
inline constexpr std::uint32_t KEY_QUERY_VALUE = 0x0001;
inline constexpr std::uint32_t KEY_SET_VALUE = 0x0002;
inline constexpr std::uint32_t KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr std::uint32_t KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr std::uint32_t KEY_NOTIFY = 0x0010;
inline constexpr std::uint32_t KEY_CREATE_LINK = 0x0020;
inline constexpr std::uint32_t READ_CONTROL = 0x00020000;
inline constexpr std::uint32_t KEY_READ = READ_CONTROL | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY;

// Value types.
inline constexpr std::uint32_t REG_NONE = 0;
inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_EXPAND_SZ = 2;
inline constexpr std::uint32_t REG_BINARY = 3;
inline constexpr std::uint32_t REG_DWORD = 4;

// Opens subKey below key (a root or an open key). The stores are read-only
// to the program, so asking for any right beyond reading is refused with
// ERROR_ACCESS_DENIED, as it is for an ordinary user on a machine-wide key.
long RegOpenKeyEx(HKEY key, const std::string& subKey, std::uint32_t options, std::uint32_t samDesired, HKEY* result);

// Copies the value's data into data (*dataSize bytes at most) and sets *type
// and *dataSize. A value longer than *dataSize gives ERROR_MORE_DATA with
// the size needed in *dataSize and the buffer untouched; a null data asks
// for the size only.
long RegQueryValueEx(HKEY key, const std::string& valueName, std::uint32_t* type, std::uint8_t* data,
                     std::uint32_t* dataSize);

long RegCloseKey(HKEY key);

// The store behind a root key; empty for a handle that is no root key.
std::string storePath(HKEY root);

// Tests: every root's store is read from directory/registry-<ROOT>.ini;
// an empty directory goes back to the real places.
void setStoreDirectory(const std::string& directory);

// Tests: the stores are read from directory while this lives.
class StoreDirectoryForTesting
{
public:
    explicit StoreDirectoryForTesting(const std::string& directory) { setStoreDirectory(directory); }
    ~StoreDirectoryForTesting() { setStoreDirectory(std::string()); }
    StoreDirectoryForTesting(const StoreDirectoryForTesting&) = delete;
    StoreDirectoryForTesting& operator=(const StoreDirectoryForTesting&) = delete;
};

// Keys opened and not yet closed.
std::size_t openKeyCount();

} // namespace Registry
