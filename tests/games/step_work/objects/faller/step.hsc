// Gravity set on the field itself moves the instance from this step on.
if (gravity == 0) gravity = 1;
