#pragma once
// Pictures of the screen: the region as PNG after a given step (the --screenshot
// option), numbered bitmap screenshots (F9), and the screen save functions.

#include <cstdint>
#include <string>
#include <vector>

#include "base/stream.h"

namespace hearth {

// Writes 0xAARRGGBB rows as a PNG file, with or without the alpha channel.
bool SaveBitmapPng(const std::string& path, const RawBitmap& bitmap, bool withAlpha);

// Writes the whole region as a PNG file; false when nothing could be grabbed or written.
bool SaveRegionPng(const std::string& path);
// Writes a part of the region as a Windows bitmap; false on failure.
bool SaveScreenBmp(const std::string& path, int x, int y, int w, int h);
// "screenshot" + n + ".bmp" in the working directory, n the first number from 100
// with no such file. Returns the name written, empty on failure.
std::string SaveNumberedScreenshot();

// "N:FILE" requests from the command line. Malformed ones are returned in `bad`.
void SetScreenshotRequests(const std::vector<std::string>& requests, std::vector<std::string>* bad = nullptr);
// Called by the main loop after step `step` (counted from 1) has been drawn.
void SaveRequestedScreenshots(int64_t step);

}  // namespace hearth
