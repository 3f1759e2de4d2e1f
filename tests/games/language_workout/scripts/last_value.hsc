// No return: the script's value is that of its last assignment.
a = argument0 * 2
