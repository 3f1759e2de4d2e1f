Text before the first #define line belongs to no function.
#define greeter_init
show_debug_message("init " + PKG_NAME);
#define greeter_final
show_debug_message("final");
#define greet
return "Hello, " + argument0 + "!";
#define sum_all
// Arguments that are not passed are 0.
return argument0 + argument1 + argument2 + argument3;
