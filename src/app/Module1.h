#pragma once

class frmMain;

// Start-up and the state shared by the windows for the life of the process.
namespace Module1 {

// Shows the splash window, creates and loads the main window and shows it.
void Main();

// The one main window instance; null before Main has created it.
frmMain* mainWindow();

// Sets up the application object: name, window icon (tests call this too).
void initApplication();

} // namespace Module1
