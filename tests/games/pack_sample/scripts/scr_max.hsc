// Returns the larger of two numbers.
if (argument0 > argument1) return argument0;
return argument1;
