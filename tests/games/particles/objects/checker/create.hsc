// Systems and types outlive the room that made them.
show_debug_message('system ' + string(part_system_exists(global.ps)) + ', type ' + string(part_type_exists(global.pt)));
m = 0;
