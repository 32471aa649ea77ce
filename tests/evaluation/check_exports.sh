#!/bin/sh
# Fails unless the library's dynamic symbol table defines exactly OPENNET,
# FIRENET and CLOSENET.
set -eu
defined=$(nm -D --defined-only "$1" | awk '{ print $NF }' | sort | tr '\n' ' ')
if [ "$defined" != "CLOSENET FIRENET OPENNET " ]; then
    echo "defined dynamic symbols: $defined" >&2
    exit 1
fi
