#!/bin/sh
# Stands in for the outside renderer in the tests: writes the arguments it
# was started with, each followed by a NUL byte, to the file named by
# TANDREL_RENDERER_RECORD (whole, through a rename), and renders nothing.
out="${TANDREL_RENDERER_RECORD:?}"
printf '%s\0' "$@" > "$out.part" && mv "$out.part" "$out"
