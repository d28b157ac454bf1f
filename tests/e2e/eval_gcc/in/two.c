/* Two functions without parameters, main and g, both returning int. */
int main(void) {
  int x = 1
  return x;
}

int g(void) {
  return y;
}
