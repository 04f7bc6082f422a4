#pragma once

// The program's own symbol font "Sorvad2000", in which the route view draws
// its route positions (35 pixels, each character's cell centred on the
// position): 'G' is a flag on a pole, for starts and ends; 'K' a map pin, for
// the agents. Every other character from the space to U+00FF is an empty
// box, so a wrong character shows as one and never as a letter of another
// font; the space is blank.
//
// Every glyph fills the same square cell (the advance equals the cell height)
// and its ink is centred on the cell's centre.

#include "platform/fonts/TrueTypeFont.h"

inline constexpr char kSorvadFamily[] = "Sorvad2000";

TrueTypeFont MakeSorvadFont();
