/*
 * Gives stacks the plain sequence text form, bottom first, under the stack's kind number.
 */
#include "datastructures/ds_stack.h"

#include "datastructures/ds_values.h"

namespace hearth {

std::string CDS_Stack::Write() const { return WriteValueSequence(kTextKind, values_); }

bool CDS_Stack::Read(std::string_view text) { return ReadValueSequence(text, kTextKind, values_); }

}  // namespace hearth
