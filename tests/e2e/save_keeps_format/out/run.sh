#!/bin/sh
echo start

echo ende