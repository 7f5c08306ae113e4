#!/usr/bin/env bash
# Regenerates the 24 built-in question sets: the generator writes their import
# text to tools/sets-text/, and cardeno-import turns each text into sets/*.cdq.
# Needs the Debian packages edict, wordnet-base, dict-freedict-eng-jpn and
# scowl, and a built cardeno-import (give its path, or build into build/ first).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
import=${1:-$root/build/cardeno-import}
if [ ! -x "$import" ]; then
  echo "make_sets.sh: no cardeno-import at $import (build it, or give its path)" >&2
  exit 2
fi

text=$root/tools/sets-text
python3 "$root/tools/make_sets.py" "$text"
for source in "$text"/*.txt; do
  target=$root/sets/$(basename "$source" .txt).cdq
  # The import overwrites from the start but never shortens a file.
  rm -f "$target"
  "$import" "$source" "$target"
done
echo "$(ls "$text"/*.txt | wc -l) set files written to $root/sets"
