#pragma once
// The fourteen sections of the main data block, in file order, with the progress
// each shows and the reader that owns it.

#include <array>

#include "base/sections.h"

namespace hearth {

const std::array<SectionEntry, 14>& SectionTable();

}  // namespace hearth
