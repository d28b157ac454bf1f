/* Druckprobe: ein kurzes Programm */
#include <stdio.h>

int main(void) {
  printf("GrÅ·e aus dem Editor\n");  /* ∞±≤ */
  return 0;
}
// Eine sehr lange Zeile, die der Nadeldrucker umbrechen muss. Eine sehr lange Zeile, die der Nadeldrucker umbrechen muss. Eine sehr lange Zeile, die der Nadeldrucker umbrechen muss. 
Zeile 1 mit Sonderzeichen € und ÑîÅ
Zeile 2 mit Sonderzeichen € und ÑîÅ
Zeile 3 mit Sonderzeichen € und ÑîÅ
Zeile 4 mit Sonderzeichen € und ÑîÅ
Zeile 5 mit Sonderzeichen € und ÑîÅ
Zeile 6 mit Sonderzeichen € und ÑîÅ
Zeile 7 mit Sonderzeichen € und ÑîÅ
Zeile 8 mit Sonderzeichen € und ÑîÅ
Zeile 9 mit Sonderzeichen € und ÑîÅ
Zeile 10 mit Sonderzeichen € und ÑîÅ
Zeile 11 mit Sonderzeichen € und ÑîÅ
Zeile 12 mit Sonderzeichen € und ÑîÅ
Zeile 13 mit Sonderzeichen € und ÑîÅ
Zeile 14 mit Sonderzeichen € und ÑîÅ
Zeile 15 mit Sonderzeichen € und ÑîÅ
Zeile 16 mit Sonderzeichen € und ÑîÅ
Zeile 17 mit Sonderzeichen € und ÑîÅ
Zeile 18 mit Sonderzeichen € und ÑîÅ
Zeile 19 mit Sonderzeichen € und ÑîÅ
Zeile 20 mit Sonderzeichen € und ÑîÅ
xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
