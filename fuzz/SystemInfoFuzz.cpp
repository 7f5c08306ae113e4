// The system information store's reader over an arbitrary store: a value is
// one line's worth, never longer than the limit, and reads back the same when
// written alone under its section.

#include "FuzzSupport.h"

#include "core/system/SystemInfoProgram.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    // The section and the name asked for, then the store.
    const std::string section = in.bytes(in.byte() % 48);
    const std::string name = in.bytes(in.byte() % 16);
    const std::string store = in.rest();

    bool found = false;
    const std::string value = iniValue(store, section, name, &found);
    FUZZ_CHECK(found || value.empty());
    FUZZ_CHECK(value.size() < 1024);
    FUZZ_CHECK(value.find('\n') == std::string::npos);
    if (found && section.find_first_of("\r\n]") == std::string::npos && name.find_first_of("\r\n=") == std::string::npos
        && !section.empty() && !name.empty() && section.front() != ' ' && section.back() != ' ' && name.front() != ' '
        && name.back() != ' ' && name.front() != '\t' && name.back() != '\t' && section.front() != '\t'
        && section.back() != '\t' && name.front() != ';' && name.front() != '#' && name.front() != '[') {
        // Quoted, so that spaces at its ends stay.
        bool again = false;
        FUZZ_CHECK(iniValue("[" + section + "]\n" + name + "=\"" + value + "\"\n", section, name, &again) == value);
        FUZZ_CHECK(again);
    }

    // The whole lookup over the same bytes as a store file.
    SystemInfoStoreForTesting storeDirectory(fuzz::memoryDirectory());
    fuzz::writeFile(systemInfoStorePath(), store);
    const SystemInfoSetting setting = readSystemInfoSetting();
    FUZZ_CHECK(setting.hasProgram || setting.program.empty());
    FUZZ_CHECK(!setting.hasProgram || !setting.hasFolder);
    return 0;
}
