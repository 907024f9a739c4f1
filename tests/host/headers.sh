#!/usr/bin/env bash
# Each public header stands alone as C99 and as C++, and the exported records have their fixed layouts.
set -eu
compiler=$1 root=$2
check() { "$compiler" -fsyntax-only -Wall -Wextra -Werror -I "$root/include" "$@"; }

check -x c -std=c99 -pedantic "$root"/include/zeph/*.h
check -x c++ -std=c++11 -pedantic "$root"/include/zeph/*.h
check -std=c11 "$root"/tests/host/layouts/*.c
check -std=c11 -m32 -ffreestanding "$root"/tests/host/layouts/*.c
