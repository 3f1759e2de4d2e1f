#pragma once
// Lays out and draws a rich text document into an image: paragraphs wrapped at the
// width, runs in their fonts (rendered with FreeType through the system's fonts),
// sizes, styles and colours, lines aligned left, centred or right.

#include <cstdint>

#include "dialogs/rich_text.h"
#include "resources/bitmap32.h"

namespace hearth {

// The image is `width` wide and as tall as the text needs (at least one line), on
// the background colour (0xBBGGRR), with a margin of `margin` pixels all round.
CBitmap32 RenderRichText(const RichDocument& doc, int width, int32_t background, int margin = 4);

}  // namespace hearth
