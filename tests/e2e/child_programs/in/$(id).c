/* Defines one global int, y, which starts at zero. */
int y;
