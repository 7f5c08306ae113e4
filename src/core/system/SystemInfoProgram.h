#pragma once

#include <string>
#include <string_view>

// The system information program the About box starts. A packager or the
// machine's administrator names it in Cardeno's machine-wide store, an INI
// file (scripts/register-sysinfo writes it):
//
//   [SOFTWARE\Microsoft\Shared Tools\MSINFO]
//   PATH=/usr/bin/hardinfo
//
// or, failing that value, names a folder that holds MSINFO32.EXE:
//
//   [SOFTWARE\Microsoft\Shared Tools Location]
//   MSINFO=/opt/sysinfo
//
// Section and value names compare without regard to ASCII case; a later
// line wins; "..." keeps spaces at the ends of a value; a value of 1,024
// bytes or more counts as absent.

// The store: the first Cardeno/registry-HKEY_LOCAL_MACHINE.ini of
// $XDG_CONFIG_DIRS that exists, else the one in /etc/xdg.
std::string systemInfoStorePath();

// The value `name` of section `section` of an INI text; empty when absent.
std::string iniValue(std::string_view text, std::string_view section, std::string_view name, bool* found = nullptr);

// What the store names: the program itself, or (only without it) a folder.
struct SystemInfoSetting
{
    bool hasProgram = false;
    std::string program;
    bool hasFolder = false;
    std::string folder;
};
SystemInfoSetting readSystemInfoSetting();

// Tests: the store is read from directory/registry-HKEY_LOCAL_MACHINE.ini
// while this lives.
class SystemInfoStoreForTesting
{
public:
    explicit SystemInfoStoreForTesting(const std::string& directory);
    ~SystemInfoStoreForTesting();
    SystemInfoStoreForTesting(const SystemInfoStoreForTesting&) = delete;
    SystemInfoStoreForTesting& operator=(const SystemInfoStoreForTesting&) = delete;
};
