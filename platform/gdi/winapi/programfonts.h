#pragma once

// The fonts that come with the program. Every font file (.ttf, .otf, .ttc,
// .otc) in the Fonts folder beside the program file is registered with Qt's
// font database once, before the first font family is chosen, so a face
// such as "Sorvad2000" resolves to the program's own font on any machine.
// A missing folder registers nothing, and a file that is no font Qt can read
// is skipped with a warning; faces that are still missing are substituted as
// any other (fontfaces.h).

#include <string>

// Registers the program's fonts unless that was done; does nothing until a
// GUI application exists.
void LoadProgramFonts();

// <program folder>Fonts/, or the folder a test set.
std::string GetProgramFontFolder();
// Tests use a folder of their own; "" goes back to the program's. Only a
// folder set before the fonts are loaded counts.
void SetProgramFontFolder(const std::string& folder);

// Registers every font file of `folder`, in name order; returns how many Qt
// accepted (0 when the folder is missing).
int AddFontFolder(const std::string& folder);
