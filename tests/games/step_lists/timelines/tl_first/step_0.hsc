show_debug_message("tl_first of " + string(id));
// A later instance runs its new time line in this pass, an earlier one from the next step.
with (alarmer) timeline_index = tl_second;
with (early) timeline_index = tl_second;
