#pragma once

#include <string>

// The maker-logo splash's content, written into folder: the backdrop's "mottled.dds" and
// "starfield.dds", the grid's "lasergrid.dds", the horizon's "laserline.dds", the glow "lgi_glow.dds",
// the logo's "lgi_logo_fill.dds" and "lgi_logo_outline.dds" with its three CRT looks "lgi_crt1.dds"
// to "lgi_crt3.dds", and the stinger "drellwick4.wav". False when a file cannot be written.
bool WriteSplashContent(const std::string& folder);
