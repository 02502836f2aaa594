#!/bin/sh
# Fails when an archive refers to a symbol that the QtWidgets library defines: the widget-free layers call no widget,
# however it is declared to them.  NoWidgetSymbols.sh <nm> <archive> <QtWidgets library>
set -eu
nm=$1 archive=$2 widgets=$3
defined=$(mktemp)
trap 'rm -f "$defined"' EXIT
# What the library itself defines (not the weak copies of inline code it shares with every other library).
"$nm" -D --defined-only "$widgets" | awk '$2 ~ /^[TDBR]$/ { sub(/@.*/, "", $3); print $3 }' | sort -u >"$defined"
used=$("$nm" -u "$archive" | awk '$1 == "U" { print $2 }' | sort -u | grep -Fx -f "$defined" || true)
if [ -n "$used" ]; then
    echo "$archive calls into QtWidgets, which the widget-free layers must not:" >&2
    echo "$used" | c++filt | sed 's/^/  /' >&2
    exit 1
fi
