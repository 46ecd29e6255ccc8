#!/bin/sh
# Writes mini.lng: a small but complete language file with two columns, every required
# number as "EN <n>" / "GR <n>", taken from the core's required-number table.
set -e
out="$(dirname "$0")/mini.lng"
{
  printf '*Language,qrt506M_en.lng,qrt506M_gr.lng\r\n'
  printf '*Font,Arial\r\n'
  printf '*FontSize,12\r\n'
  printf '*DispLanguage,Mini\r\n'
  printf '*HelpFile,help/en\r\n'
  printf '*AdHelpFile,\r\n'
  grep -oE '\b1[0-9]{7}\b' "$(dirname "$0")/../../../src/lang/required_numbers.cpp" | sort -u |
    while read -r n; do printf '^#%s,EN %s,GR %s\r\n' "$n" "$n" "$n"; done
  printf '^#10800001,Mini override,Mini Ersatz\r\n'
} > "$out"
