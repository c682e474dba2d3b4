// The window's faces by their names in the layout, mapped onto faces that Debian ships so that
// the window looks the same on every machine.
#pragma once

#include <QFont>

inline constexpr char kControlFace[] = "細明體";
inline constexpr char kLabel8Face[] = "Bookman Old Style";

// Maps the layout's faces onto installed ones; safe to call more than once.
void InstallFontSubstitutes();

// A face of the layout at a height given in pixels, so no screen setting scales it.
QFont PixelFont(const char* face, int pixels, bool bold = false);
