execute_string('z = q', 0)
show_debug_message(x)
b = string_length('abc'); a = string_length(alarm[1]) + string_length(each(noone, 0))
