#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The portable archive: one folder holding the built program, the licence and the Russian
# README, the texts as Windows' editor reads them (UTF-8 with a byte-order mark, CRLF).
#   archive_check.sh <archive.zip> <stokes-demo.exe> <version>
set -euo pipefail
archive=$1 program=$2 version=$3
folder=stokes-demo-$version
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unzip -q "$archive" -d "$work"
listed=$(cd "$work" && find . -type f | sort | tr '\n' ' ')
expected="./$folder/LICENSE ./$folder/README.txt ./$folder/stokes-demo.exe "
[[ $listed == "$expected" ]] || { echo "FAIL: the archive holds $listed, not $expected"; exit 1; }
cmp -s "$work/$folder/stokes-demo.exe" "$program" || { echo "FAIL: not the built program"; exit 1; }
for text in LICENSE README.txt; do
    file=$work/$folder/$text
    lines=$(wc -l <"$file")
    crlf=$(grep -c $'\r$' "$file" || true)
    ((lines > 0 && crlf == lines)) || { echo "FAIL: $text has $crlf CRLF ends of $lines"; exit 1; }
done
[[ $(head -c 3 "$work/$folder/README.txt" | od -An -tx1 | tr -d ' ') == efbbbf ]] ||
    { echo "FAIL: README.txt has no byte-order mark"; exit 1; }
grep -q 'Метод Стокса' "$work/$folder/README.txt" || { echo "FAIL: README.txt is not Russian"; exit 1; }
echo "the archive holds what it should"
