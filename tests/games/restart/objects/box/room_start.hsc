v += 1;
show_debug_message('box room start ' + string(v) + ', extras ' + string(instance_number(extra)));
