#pragma once

class MainWindow;

// Starting the program.
namespace app {

// Sets up the application object: name, version, window icon, the designed
// font (tests call this too).
void initApplication();

// Shows the splash window, creates, places and shows the main window, then
// makes the data directory ready. The main window lives until the program ends.
void start();

// The main window start() made; null before.
MainWindow* mainWindow();

} // namespace app
