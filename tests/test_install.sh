#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed programs from there,
# validates the desktop entry, metadata and manual pages, builds the Debian package and
# reads it back, with lintian where it is installed.
set -u
build=${VELMORA_BUILD_DIR:?}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export XDG_STATE_HOME=$dir/state XDG_CONFIG_HOME=$dir/config
. "$(dirname "$0")/shell_checks.sh"

# The list of files of an administrator's own `cmake --install` (what the README's
# uninstall reads): neither this test's install nor cpack may rewrite it.
manifest=$build/install_manifest.txt
manifest_before=$(cat "$manifest" 2>/dev/null || echo none)

prefix=$dir/prefix
cmake --install "$build" --prefix "$prefix" --component velmora --strip >"$dir/install.log" 2>&1
check "cmake --install" 0 $?
files=(bin/velmora bin/velmora-cli libexec/velmora/CompressDB libexec/velmora/velmora-backup
       lib/velmora/velmora_sqlite.so
       lib/systemd/system/velmora-backup.service lib/systemd/system/velmora-backup.timer
       share/applications/com.corvane.velmora.desktop share/metainfo/com.corvane.velmora.metainfo.xml
       share/icons/hicolor/scalable/apps/velmora.svg
       share/man/man1/velmora.1.gz share/man/man1/velmora-cli.1.gz
       share/doc/velmora/copyright share/doc/velmora/changelog.gz share/doc/velmora/README.md.gz)
for size in 16 24 32 48 64 128 256; do files+=("share/icons/hicolor/${size}x${size}/apps/velmora.png"); done
for f in "${files[@]}"; do [ -f "$prefix/$f" ]; check "installs $f" 0 $?; done
# Qt's Spanish texts are Debian's (qt6-translations-l10n), not a copy of ours.
check "no copy of Qt's translations is installed" "" "$(find "$prefix" -name '*.qm')"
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
"$prefix/libexec/velmora/CompressDB" --data "$dir/data"; check "installed CompressDB" 0 $?
for program in bin/velmora bin/velmora-cli libexec/velmora/CompressDB; do
  out=$("$prefix/$program" --version); check "installed $program --version" 0 $?
  contains "$program --version" "$out" " 5."
done
version=$("$cli" --version | awk '{print $NF}')

# The timer's backup: one slot a day out of the copies kept, replaced in place when the
# same day comes round; a copy count that is not a number is refused before anything.
backup=$prefix/libexec/velmora/velmora-backup
mkdir "$dir/backups"
for run in first again; do
  VELMORA_BACKUP_FOLDER=$dir/backups "$backup" --data "$dir/data" >"$dir/backup.out" 2>&1
  check "the timer's backup ($run run) succeeds silently" "0 " "$? $(cat "$dir/backup.out")"
done
check "the timer's backup keeps today's slot of 14" "BDB-$(($(date +%s) / 86400 % 14)).mdb" "$(ls "$dir/backups")"
VELMORA_BACKUP_FOLDER=$dir/backups VELMORA_BACKUP_COPIES=3 "$backup" --data "$dir/data"
check "VELMORA_BACKUP_COPIES sets the number of slots" 0 $?
[ -f "$dir/backups/BDB-$(($(date +%s) / 86400 % 3)).mdb" ]; check "the slot of 3" 0 $?
for copies in 0 x -3 1.5; do
  VELMORA_BACKUP_FOLDER=$dir/backups VELMORA_BACKUP_COPIES=$copies "$backup" --data "$dir/data" 2>"$dir/backup.err"
  check "VELMORA_BACKUP_COPIES='$copies' is refused" 2 $?
  contains "VELMORA_BACKUP_COPIES='$copies' says why" "$(cat "$dir/backup.err")" "whole number above 0"
done
service=$prefix/lib/systemd/system/velmora-backup.service
contains "the service runs the backup" "$(cat "$service")" "ExecStart=/usr/libexec/velmora/velmora-backup"
contains "the service is a member of the staff group" "$(cat "$service")" "SupplementaryGroups=velmora"
contains "the timer is nightly" "$(cat "$prefix/lib/systemd/system/velmora-backup.timer")" "OnCalendar=*-*-* 02:30:00"
# systemd reads both units without a complaint (the service pointed at this prefix's
# script, which is what it checks for).
if command -v systemd-analyze >/dev/null; then
  mkdir "$dir/units"
  sed "s|^ExecStart=/usr/|ExecStart=$prefix/|" "$service" >"$dir/units/velmora-backup.service"
  cp "$prefix/lib/systemd/system/velmora-backup.timer" "$dir/units/"
  out=$(systemd-analyze verify --man=no "$dir/units/velmora-backup.timer" "$dir/units/velmora-backup.service" 2>&1)
  check "systemd-analyze verify of the units" "0 " "$? $out"
fi

# What the desktop and the manual read.
desktop=$prefix/share/applications/com.corvane.velmora.desktop
desktop-file-validate "$desktop"
check "desktop-file-validate" 0 $?
metainfo=$prefix/share/metainfo/com.corvane.velmora.metainfo.xml
appstreamcli validate --no-net --strict "$metainfo" >"$dir/as" 2>&1
check "appstreamcli validate ($(cat "$dir/as"))" 0 $?
contains "the AppStream release is this version" "$(cat "$metainfo")" "<release version=\"$version\""
# The desktop matches the window to its entry by the window's class, which is the
# program's name: shown on a display of its own, the login window must carry it.
wmclass=$(sed -n 's/^StartupWMClass=//p' "$desktop")
if command -v xvfb-run >/dev/null && command -v xwininfo >/dev/null && [ -z "${VELMORA_SANITIZER_PRELOAD:-}" ]; then
  classes=$(TMPDIR=$dir QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1280x800x24' sh -c '
    "$1" --data "$2/" >/dev/null 2>&1 & pid=$!
    for i in $(seq 100); do
      tree=$(xwininfo -root -tree 2>/dev/null | grep -o "(\"[^\"]*\" \"[^\"]*\")")
      [ -n "$tree" ] && break
      sleep 0.1
    done
    kill $pid; wait $pid 2>/dev/null
    echo "$tree"' sh "$prefix/bin/velmora" "$dir/data")
  contains "a window of the program has the class StartupWMClass names" "$classes" "\"$wmclass\")"
fi
for page in velmora velmora-cli; do
  out=$(zcat "$prefix/share/man/man1/$page.1.gz" | groff -man -Tutf8 -ww -z 2>&1)
  check "the $page manual page formats without warnings" "" "$out"
done

# The package: dependencies computed from the binaries, the files where the programs
# look for them, and the scripts that make the shared data folder.
(cd "$dir" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$dir/pkg" >"$dir/cpack.log" 2>&1)
check "cpack -G DEB ($(tail -3 "$dir/cpack.log"))" 0 $?
check "install_manifest.txt is left as it was" "$manifest_before" "$(cat "$manifest" 2>/dev/null || echo none)"
deb=$(ls "$dir"/pkg/velmora_*_amd64.deb 2>/dev/null)
[ -f "$deb" ]; check "the package is named velmora_<version>_amd64.deb" 0 $?
if [ -f "$deb" ]; then
  check "the package's version" "$version" "$(dpkg-deb -f "$deb" Version)"
  listing=$(dpkg-deb -c "$deb" | awk '{print $NF}')
  for f in ./usr/bin/velmora ./usr/bin/velmora-cli ./usr/libexec/velmora/CompressDB ./usr/lib/velmora/velmora_sqlite.so \
           ./usr/libexec/velmora/velmora-backup ./usr/lib/systemd/system/velmora-backup.timer \
           ./usr/share/applications/com.corvane.velmora.desktop ./usr/share/man/man1/velmora-cli.1.gz \
           ./usr/share/doc/velmora/copyright ./usr/share/doc/velmora/changelog.gz; do
    contains "the package holds $f" "$listing" "$f"
  done
  depends=$(dpkg-deb -f "$deb" Depends)
  for dep in libqt6widgets6 libsqlite3-0 libc6 qt6-qpa-plugins qt6-translations-l10n adduser; do
    contains "the package depends on $dep" "$depends" "$dep"
  done
  dpkg-deb -e "$deb" "$dir/control"
  for script in postinst prerm postrm; do
    [ -x "$dir/control/$script" ]; check "the package has its $script" 0 $?
    sh -n "$dir/control/$script"; check "$script is valid shell" 0 $?
  done
  postinst=$(cat "$dir/control/postinst")
  contains "postinst makes the group's setgid folder" "$postinst" "install -d -m 2770 -g velmora \"\$folder\""
  contains "postinst makes the backups' setgid folder" "$postinst" "install -d -m 2770 -g velmora \"\$backups\""
  # Changelog and metadata speak of the same release as the package.
  check "the changelog's latest entry is this version" "velmora ($version) unstable; urgency=medium" \
    "$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/velmora/changelog.gz | zcat | head -1)"
  # What Debian asks of a package: no error and no warning from lintian (the sanitized
  # build is not what is packaged).
  if command -v lintian >/dev/null && [ -z "${VELMORA_SANITIZER_PRELOAD:-}" ]; then
    lintian --no-cfg --tag-display-limit 0 "$deb" >"$dir/lintian.log" 2>&1
    check "lintian finds no error or warning" "" "$(grep -E '^(E|W):' "$dir/lintian.log")"
  fi
fi
exit $fail
