extern int count;
int twice(void) { return count * 2; }
