// The registry store over an arbitrary store file: keys open and close in
// pairs, and a value query keeps to the caller's buffer and the stated sizes.

#include "FuzzSupport.h"

#include "platform/Registry.h"

#include <vector>

using namespace Registry;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    // The key and the value asked for, then the store.
    const std::string key = in.bytes(in.byte() % 48);
    const std::string value = in.bytes(in.byte() % 16);
    const std::string store = in.rest();
    setStoreDirectory(fuzz::memoryDirectory());
    fuzz::writeFile(storePath(HKEY_LOCAL_MACHINE), store);

    HKEY h = 0;
    const long opened = RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &h);
    FUZZ_CHECK(opened == ERROR_SUCCESS || opened == ERROR_FILE_NOT_FOUND);
    if (opened != ERROR_SUCCESS) {
        FUZZ_CHECK(h == 0 && openKeyCount() == 0);
        return 0;
    }
    FUZZ_CHECK(openKeyCount() == 1);
    // Writing is refused: the stores are read-only to the program.
    HKEY w = 0;
    FUZZ_CHECK(RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_SET_VALUE, &w) == ERROR_ACCESS_DENIED && w == 0);

    std::uint32_t type = 0, needed = 0;
    const long asked = RegQueryValueEx(h, value, &type, nullptr, &needed);
    FUZZ_CHECK(asked == ERROR_SUCCESS || asked == ERROR_FILE_NOT_FOUND);
    if (asked == ERROR_SUCCESS) {
        // A buffer one byte short is left untouched; an exact one is filled.
        std::vector<std::uint8_t> buffer(needed + 1, 0xA5);
        std::uint32_t got = needed ? needed - 1 : 0;
        if (needed > 0) {
            FUZZ_CHECK(RegQueryValueEx(h, value, &type, buffer.data(), &got) == ERROR_MORE_DATA);
            FUZZ_CHECK(got == needed);
            for (auto b : buffer)
                FUZZ_CHECK(b == 0xA5);
        }
        got = needed;
        FUZZ_CHECK(RegQueryValueEx(h, value, &type, buffer.data(), &got) == ERROR_SUCCESS && got == needed);
        FUZZ_CHECK(buffer[needed] == 0xA5);
    }
    // A key below the open one is the same key path joined.
    HKEY sub = 0;
    if (RegOpenKeyEx(h, "", 0, KEY_READ, &sub) == ERROR_SUCCESS)
        FUZZ_CHECK(RegCloseKey(sub) == ERROR_SUCCESS);
    FUZZ_CHECK(RegCloseKey(h) == ERROR_SUCCESS);
    FUZZ_CHECK(RegCloseKey(h) == ERROR_INVALID_HANDLE);
    FUZZ_CHECK(openKeyCount() == 0);
    return 0;
}
