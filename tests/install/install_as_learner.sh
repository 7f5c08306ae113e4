#!/usr/bin/env bash
# Installs the build into a fresh prefix, validates the desktop entry and the
# AppStream file there, then runs the installed-layout test as an ordinary
# user who cannot write the prefix, and checks from outside that the
# learner's data went to that user's home and nothing under the prefix
# changed. Needs root (to drop to the user); skipped (77) without it.
#
# Usage: install_as_learner.sh BUILD_DIR TEST_PROGRAM
set -euo pipefail
build=$1
program=$2
learner=${CARDENO_TEST_USER:-nobody}

if [ "$(id -u)" -ne 0 ] || ! command -v setpriv >/dev/null; then
  echo "SKIP: needs root and setpriv to run as an ordinary user"
  exit 77
fi
uid=$(id -u "$learner")
gid=$(id -g "$learner")
as_learner() { setpriv --reuid="$uid" --regid="$gid" --clear-groups "$@"; }
if ! as_learner test -x "$program"; then
  echo "SKIP: $learner cannot run $program (the build directory is not readable to it)"
  exit 77
fi

work=$(mktemp -d /tmp/cardeno-install-XXXXXX)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
prefix=$work/prefix
home=$work/home
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*"; exit 1; }
desktop-file-validate "$prefix/share/applications/org.cardeno.Cardeno.desktop" || fail "desktop entry"
appstreamcli validate --no-net --explain "$prefix/share/metainfo/org.cardeno.Cardeno.metainfo.xml" \
  || fail "AppStream metainfo"

# Everything the installed program reads, where it looks for it.
for f in bin/cardeno bin/cardeno-import lib/cardeno/modules/libcardeno-speech.so lib/cardeno/modules/libcardeno-charts.so \
         share/cardeno/help/index.html \
         "share/cardeno/sets/Level 1 Part 01.cdq" "share/cardeno/sets/Level 3 Part 06.cdq" \
         share/icons/hicolor/scalable/apps/cardeno.svg share/man/man1/cardeno.1.gz share/man/man1/cardeno-import.1.gz; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
[ "$(find "$prefix/share/cardeno/sets" -name '*.cdq' | wc -l)" = 24 ] || fail "not 24 sets installed"

snapshot() { (cd "$prefix" && find . -printf '%p %y %s %m %u %T@\n' | sort && find . -type f -print0 | sort -z | xargs -0 md5sum); }
before=$(snapshot)

mkdir -p "$home"
chown "$uid:$gid" "$home"
as_learner env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$home/.config" \
  XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=offscreen CARDENO_TEST_PREFIX="$prefix" \
  "$program" || fail "installed-layout test"

[ "$(snapshot)" = "$before" ] || { diff <(echo "$before") <(snapshot) || true; fail "something under the prefix changed"; }
data=$home/.local/share/Cardeno
[ -f "$data/seisekihyo.txt" ] || fail "no score table in $data"
[ "$(find "$data" -name '*.cdq' | wc -l)" = 24 ] || fail "not 24 sets in $data"
others=$(find "$home" ! -uid "$uid" | head -3)
[ -z "$others" ] || fail "files in the learner's home not owned by $learner: $others"
[ -f "$home/.config/Cardeno/Cardeno.conf" ] || fail "no window placement stored in the learner's settings"
echo "ok: installed under $prefix, the learner's sets, mark and score in $data, nothing written under the prefix"
