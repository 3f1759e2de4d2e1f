x = xprevious;
