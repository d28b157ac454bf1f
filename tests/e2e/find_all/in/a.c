/* a */
int count;
void bump(void) { count += 1; }
