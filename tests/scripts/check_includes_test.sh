#!/usr/bin/env bash
# scripts/check-includes on small source trees: each case adds one file to a
# clean tree and expects the check to pass or to name the offending include.
set -uo pipefail
checker=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A clean tree: a core file, a command, a shared widget, a window.
clean_tree() {
  rm -rf "$work/src"
  mkdir -p "$work/src/core/sets" "$work/src/cli" "$work/src/ui/widgets" "$work/src/ui/drill"
  printf '#include "core/sets/Set.h"\n#include <string>\n' > "$work/src/core/sets/Set.cpp"
  printf '#pragma once\n#include <vector>\n' > "$work/src/core/sets/Set.h"
  printf '#include "core/sets/Set.h"\n#include <cstdio>\n' > "$work/src/cli/Command.cpp"
  printf '#include <QWidget>\n#include "core/sets/Set.h"\n' > "$work/src/ui/widgets/Box.cpp"
  printf '#include "ui/widgets/Box.h"\n#include "core/sets/Set.h"\n#include <QDialog>\n' > "$work/src/ui/drill/Window.cpp"
}

failed=0
# name | file to write | its text | expected exit | text the report must hold
while IFS='|' read -r name file text expect says; do
  clean_tree
  if [ -n "$file" ]; then
    mkdir -p "$(dirname "$work/src/$file")"
    printf '%b' "$text" >> "$work/src/$file"
  fi
  out=$("$checker" "$work/src" 2>&1)
  status=$?
  if [ "$status" != "$expect" ] || [[ $out != *"$says"* ]]; then
    echo "FAIL $name: exit $status (want $expect), output: $out"
    failed=1
  else
    echo "ok   $name"
  fi
done <<'CASES'
clean tree passes|||0|core/ and cli/ include no Qt
core file includes Qt|core/sets/Set.cpp|#include <QString>\n|1|core/sets/Set.cpp includes a Qt header: #include <QString>
core header includes Qt in a sub-folder|core/sets/Set.h|  #  include <QtCore/QList>\n|1|core/sets/Set.h includes a Qt header
core includes a window|core/sets/Set.h|#include "ui/drill/Window.h"\n|1|core/sets/Set.h includes a header of ui/ or cli/
core includes a command|core/sets/Set.cpp|#include "cli/Command.h"\n|1|includes a header of ui/ or cli/
a command includes Qt|cli/Command.cpp|#include <QCoreApplication>\n|1|cli/Command.cpp includes a Qt header
a command includes a widget|cli/Command.cpp|#include "ui/widgets/Box.h"\n|1|cli/Command.cpp includes a header of ui/
a shared widget includes a window|ui/widgets/Box.cpp|#include "ui/drill/Window.h"\n|1|ui/widgets/Box.cpp includes a header of a window's folder
the shared speech part includes a window|ui/speech/Speaker.cpp|#include "ui/app/MainWindow.h"\n|1|ui/speech/Speaker.cpp includes a header of a window's folder
a window may include Qt, widgets and the core|ui/drill/Window.h|#include <QWidget>\n#include "ui/widgets/Box.h"\n#include "core/sets/Set.h"\n|0|core/ and cli/ include no Qt
a comment naming Qt is no include|core/sets/Set.h|// like <QString>\n|0|core/ and cli/ include no Qt
CASES
exit $failed
