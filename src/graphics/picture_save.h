#pragma once
// Writing a sprite frame or a background image to a picture file chosen by the name:
// PNG for ".png" (any letter case), a Windows bitmap for every other name.

#include <string>

namespace hearth {

class CBitmap32;

// The colours only (alpha dropped). False when the image has no pixels or the file
// could not be written.
bool SaveImageFile(const CBitmap32& image, const std::string& path);

}  // namespace hearth
