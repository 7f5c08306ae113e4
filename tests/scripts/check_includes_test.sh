#!/usr/bin/env bash
# scripts/check-includes on small source trees: each case adds one file to a
# clean tree and expects the check to pass or to name the offending include.
set -uo pipefail
checker=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A clean tree: a core file with its header, a window, a platform stand-in.
clean_tree() {
  rm -rf "$work/src" "$work/build"
  mkdir -p "$work/src/data" "$work/src/drill" "$work/src/platform" "$work/src/app" "$work/build"
  printf '#include "data/Set.h"\n#include "platform/File.h"\n#include <string>\n' > "$work/src/data/Set.cpp"
  printf '#pragma once\n#include <vector>\n' > "$work/src/data/Set.h"
  printf '#include "platform/File.h"\n' > "$work/src/platform/File.cpp"
  printf '#pragma once\n' > "$work/src/platform/File.h"
  printf '#include "drill/Window.h"\n#include "data/Set.h"\n#include <QDialog>\n' > "$work/src/drill/Window.cpp"
  printf '#pragma once\nclass Window;\n' > "$work/src/drill/Window.h"
  printf '#pragma once\n' > "$work/src/app/Info.h"
  printf '%s\n' "$work/src/data/Set.cpp" "$work/src/platform/File.cpp" > "$work/build/sources-cardeno_core.txt"
  printf '%s\n' "$work/src/drill/Window.cpp" > "$work/build/sources-cardeno_ui.txt"
}

failed=0
# name | file to write | its text | expected exit | text the report must hold
while IFS='|' read -r name file text expect says; do
  clean_tree
  if [ -n "$file" ]; then
    mkdir -p "$(dirname "$work/src/$file")"
    printf '%b' "$text" >> "$work/src/$file"
  fi
  out=$("$checker" "$work/build" "$work/src" 2>&1)
  status=$?
  if [ "$status" != "$expect" ] || [[ $out != *"$says"* ]]; then
    echo "FAIL $name: exit $status (want $expect), output: $out"
    failed=1
  else
    echo "ok   $name"
  fi
done <<'CASES'
clean tree passes|||0|the core includes no Qt
core file includes Qt|data/Set.cpp|#include <QString>\n|1|core file data/Set.cpp includes Qt header <QString>
a header no core file reaches may include Qt|data/Unused.h|#include <QtCore/QList>\n|0|the core includes no Qt
core includes a window header without Qt in it|data/Set.h|#include "drill/Window.h"\n|1|core file data/Set.h includes window header "drill/Window.h"
platform includes app|platform/File.h|#include "app/Info.h"\n|1|platform file platform/File.h includes a header of app/ or about/
platform includes about|platform/Other.cpp|  #include "about/Viewer.h"\n|1|platform file platform/Other.cpp includes a header of app/ or about/
a window may include Qt and the core|drill/Window.h|#include <QWidget>\n#include "data/Set.h"\n|0|the core includes no Qt
CASES

# Qt reached only transitively: Set.h -> Deep.h -> <QtCore/QList>.
clean_tree
printf '#include "data/Deep.h"\n' >> "$work/src/data/Set.h"
printf '#pragma once\n#include <QtCore/QList>\n' > "$work/src/data/Deep.h"
out=$("$checker" "$work/build" "$work/src" 2>&1)
if [ $? = 1 ] && [[ $out == *"core file data/Deep.h includes Qt header <QtCore/QList>"* ]]; then
  echo "ok   Qt reached two headers down"
else
  echo "FAIL Qt reached two headers down: $out"
  failed=1
fi
exit $failed
