// fib(27) through a recursive script
show_debug_message(string(fib(27)))
