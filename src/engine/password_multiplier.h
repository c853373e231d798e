#pragma once
// The multiplier of the archive password's number text. The package maker in tools/
// reads this line too, so a package it enciphers opens with the password the program
// derives: change it only together with every package made so far.
inline constexpr double password_multiplier = 0x1.3c6ef372fe94fp+3;
