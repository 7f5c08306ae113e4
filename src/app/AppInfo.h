#pragma once

// The application title: caption of the main window, product name, settings
// name and the title of message boxes that have none of their own.
inline constexpr const char* ApplicationTitle = "Cardeno";
inline constexpr int VersionMajor = 1;
inline constexpr int VersionMinor = 1;
inline constexpr int VersionRevision = 0;
