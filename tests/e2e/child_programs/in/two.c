/* A main without parameters that works on one local int. */
int main(void)
{
  int x = y;
  return x z;
}
