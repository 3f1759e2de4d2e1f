v = id mod 7
