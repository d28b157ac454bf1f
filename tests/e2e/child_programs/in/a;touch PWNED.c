/* Defines one global int, x, which starts at zero. */
int x;
