#pragma once

// The Windows-1252 code page, in which the system's 8-bit texts are read
// when they are not drawn with a "VNI-" or symbol font, and whose signs VNI
// texts keep where VNI gives their byte no meaning of its own.

// The character of a byte. Bytes the code page leaves undefined (81, 8D,
// 8F, 90, 9D) stand for the character of the same value, as Windows'
// conversion does.
char16_t Windows1252Char(unsigned char byte);

// The byte of a character, or -1 when the code page has none.
int Windows1252Byte(char32_t c);
