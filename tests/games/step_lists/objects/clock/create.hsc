timeline_index = tl_first;
