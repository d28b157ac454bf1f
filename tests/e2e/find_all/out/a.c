/* a */
int total;
void bump(void) { total += 1; }
