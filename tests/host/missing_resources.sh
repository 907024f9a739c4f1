#!/usr/bin/env bash
# An engine without its resource library says what is missing, and its calls fail.
set -eu
host=$1 engine=$2

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$engine" "$folder"

# Without its run path, the host finds nothing in the build tree.
loader=$(ldd "$host" | grep -o '/[^ ]*ld-linux[^ ]*' | head -n 1)
if "$loader" --inhibit-rpath '' --library-path "$folder" "$host" 2>"$folder/log"; then exit 1; fi
cat "$folder/log"
grep -q 'The library CVZBRU30.DLL could not be found!' "$folder/log"
grep -q "$folder/libcvzbru30.so" "$folder/log"
grep -q 'failed: CVMemAlloc' "$folder/log"
