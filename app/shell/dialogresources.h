#pragma once

// The resources of the map document's dialogs, the information dialogs and
// the about box: their dialog templates (100 "About Tovrin", 138
// "Configuration", 139 "Street information", 1014 "Society information")
// and the strings they show (57344 the application title, 32808 the about
// box's contact text, 32908 the invalid media path message).

// Registers them once; every later call does nothing. Each of those dialogs
// calls it when it is made.
void RegisterDialogResources();
