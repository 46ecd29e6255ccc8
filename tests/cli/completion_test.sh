#!/usr/bin/env bash
# The bash completion as a user meets it: tab after a word gives these candidates.
# Usage: completion_test.sh COMPLETION_SCRIPT CLI_FOLDER [with-bash-completion]
# The third argument loads bash-completion first, as a Debian desktop does; the script then
# takes its file helpers.
set -uo pipefail
if [[ ${3:-} == with-bash-completion ]]; then
  # shellcheck source=/dev/null
  source /usr/share/bash-completion/bash_completion || exit 1
fi
script=$(realpath "$1")
PATH="$(realpath "$2"):$PATH"
# shellcheck source=/dev/null
source "$script"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir -p langs out
touch a.dat langs/de.lng notes.txt

failures=0
# complete WORD... : the candidates for the last word (the one being typed).
complete_words() {
  COMP_WORDS=(qrt506m-cli "$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _qrt506m_cli
  printf '%s\n' "${COMPREPLY[@]}" | sort
}
expect() {  # expect "WANTED CANDIDATES (one a line)" WORD...
  local want=$1
  shift
  local got
  got=$(complete_words "$@")
  if [[ $got != "$want" ]]; then
    echo "FAIL: qrt506m-cli $* <TAB>"
    echo "  want: $(echo "$want" | paste -sd' ')"
    echo "  got:  $(echo "$got" | paste -sd' ')"
    failures=$((failures + 1))
  fi
}
contains() {  # contains CANDIDATE WORD...
  local want=$1
  shift
  if ! complete_words "$@" | grep -qxF -- "$want"; then
    echo "FAIL: qrt506m-cli $* <TAB> does not offer $want"
    failures=$((failures + 1))
  fi
}

expect "langs
out" --lang ""
expect "langs/de.lng" --lang langs/
expect "out" new -o o
expect "a.dat" report -o a
expect "features.vox-delay-time
features.vox-function
features.vox-gain-level
features.vox-proceed-tone" get a.dat features.vox
contains "channels.16.rx-frequency" get a.dat channels.16.rx
contains "tones.38" get a.dat tones.3
expect "" get a.dat tones.39
expect "key.hold-time=" set a.dat key.hold-t
expect "" set a.dat key.hold = o
expect "a.dat" get a
contains "--show-passwords" get a.dat --sh

[[ $failures -eq 0 ]] && echo "completion: all cases passed"
exit $((failures > 0))
