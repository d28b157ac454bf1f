#!/bin/sh
# Switches on what a full-screen program may leave behind when it ends badly.
printf '\033[?1h\033=\033[?1003h\033[?1006h\033[?25l\033[5;10r\033[?1049h\033[Hchild was here'
