#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed programs from there,
# validates the desktop entry, metadata and manual pages, builds the Debian package and
# reads it back.
set -u
build=${VELMORA_BUILD_DIR:?}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export XDG_STATE_HOME=$dir/state XDG_CONFIG_HOME=$dir/config
. "$(dirname "$0")/shell_checks.sh"

prefix=$dir/prefix
cmake --install "$build" --prefix "$prefix" --strip >"$dir/install.log" 2>&1
check "cmake --install" 0 $?
files=(bin/velmora bin/velmora-cli lib/velmora/CompressDB lib/velmora/velmora_sqlite.so
       share/velmora/translations/qtbase_es.qm
       share/applications/com.corvane.velmora.desktop share/metainfo/com.corvane.velmora.metainfo.xml
       share/icons/hicolor/scalable/apps/velmora.svg
       share/man/man1/velmora.1.gz share/man/man1/velmora-cli.1.gz)
for size in 16 24 32 48 64 128 256; do files+=("share/icons/hicolor/${size}x${size}/apps/velmora.png"); done
for f in "${files[@]}"; do [ -f "$prefix/$f" ]; check "installs $f" 0 $?; done
for size in 16 48 256; do
  check "the ${size}px icon is ${size}px" "$size x $size" \
    "$(file -b "$prefix/share/icons/hicolor/${size}x${size}/apps/velmora.png" | grep -o '[0-9]* x [0-9]*')"
done
# Nothing installed refers to where it was built.
grep -rl --binary-files=text -F "$build" "$prefix" >"$dir/refs"
check "nothing installed points into the build tree" "" "$(cat "$dir/refs")"

# The installed programs, run from the prefix as an administrator would.
cli="$prefix/bin/velmora-cli"
"$cli" initdb --data "$dir/data" >/dev/null; check "installed initdb" 0 $?
out=$("$cli" sql --data "$dir/data" "Select Name From Staff Where Name = 'Admin'")
check "installed sql" "$(printf 'Name\nAdmin')" "$out"
out=$("$cli" report --data "$dir/data" occupancy-ratio --date 2026-05-01 --format csv); check "installed report" 0 $?
[ -n "$out" ]; check "the report has rows" 0 $?
"$cli" backup --data "$dir/data" --to "$dir/copy.mdb"; check "installed backup" 0 $?
# A sanitized build's extension loads only into a shell whose sanitizer runtimes came first.
out=$(LD_PRELOAD="${VELMORA_SANITIZER_PRELOAD:-}" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
      sqlite3 -cmd ".load $prefix/lib/velmora/velmora_sqlite" "$dir/copy.mdb" "Select Count(*) From Staff Where Name Like 'ADMIN'")
check "the installed SQLite extension reads the copy" 1 "$out"
"$cli" check --data "$dir/data" >/dev/null; check "installed check" 0 $?
"$prefix/lib/velmora/CompressDB" --data "$dir/data"; check "installed CompressDB" 0 $?
for program in bin/velmora bin/velmora-cli lib/velmora/CompressDB; do
  out=$("$prefix/$program" --version); check "installed $program --version" 0 $?
  contains "$program --version" "$out" " 5."
done

# What the desktop and the manual read.
desktop-file-validate "$prefix/share/applications/com.corvane.velmora.desktop"
check "desktop-file-validate" 0 $?
appstreamcli validate --no-net --strict "$prefix/share/metainfo/com.corvane.velmora.metainfo.xml" >"$dir/as" 2>&1
check "appstreamcli validate ($(cat "$dir/as"))" 0 $?
for page in velmora velmora-cli; do
  out=$(zcat "$prefix/share/man/man1/$page.1.gz" | groff -man -Tutf8 -ww -z 2>&1)
  check "the $page manual page formats without warnings" "" "$out"
done

# The package: dependencies computed from the binaries, the files where the programs
# look for them, and the scripts that make the shared data folder.
(cd "$dir" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$dir/pkg" >"$dir/cpack.log" 2>&1)
check "cpack -G DEB ($(tail -3 "$dir/cpack.log"))" 0 $?
deb=$(ls "$dir"/pkg/velmora_*_amd64.deb 2>/dev/null)
[ -f "$deb" ]; check "the package is named velmora_<version>_amd64.deb" 0 $?
if [ -f "$deb" ]; then
  listing=$(dpkg-deb -c "$deb" | awk '{print $NF}')
  for f in ./usr/bin/velmora ./usr/bin/velmora-cli ./usr/lib/velmora/CompressDB ./usr/lib/velmora/velmora_sqlite.so \
           ./usr/share/applications/com.corvane.velmora.desktop ./usr/share/man/man1/velmora-cli.1.gz; do
    contains "the package holds $f" "$listing" "$f"
  done
  depends=$(dpkg-deb -f "$deb" Depends)
  for dep in libqt6widgets6 libsqlite3-0 libc6 qt6-qpa-plugins; do contains "the package depends on $dep" "$depends" "$dep"; done
  dpkg-deb -e "$deb" "$dir/control" && [ -x "$dir/control/postinst" ]; check "the package has its postinst" 0 $?
  contains "postinst makes the group's setgid folder" "$(cat "$dir/control/postinst")" "install -d -m 2770 -g velmora"
  sh -n "$dir/control/postinst"; check "postinst is valid shell" 0 $?
fi
exit $fail
