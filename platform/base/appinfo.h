#pragma once

// What the platform knows about the running program: its title (the caption
// of the framework's message boxes; the program sets "Tovrin"), the folder of
// its program file, and the user's configuration folder where the settings
// store lives and where settings files given by bare name are looked up.

#include <string>

void SetAppTitle(const char* title);
// The title set, or the program file's name without extension before that.
const char* GetAppTitle();
// The framework's name for the same title.
const char* AfxGetAppName();

// The folder of the program file, ending in '/'.
std::string GetProgramFolder();

// $XDG_CONFIG_HOME/Tovrin/ (~/.config/Tovrin/ when that is not set, or
// names a relative folder), ending in '/'; not created here.
std::string GetConfigFolder();
// Tests put the configuration in a folder of their own; "" goes back to the
// user's.
void SetConfigFolder(const std::string& folder);
