extern int total;
int twice(void) { return total * 2; }
