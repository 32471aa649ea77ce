#!/usr/bin/env bash
# The built Debian package, unpacked into a scratch root with dpkg -x: its
# vanto checks the delivered example record, its vsetup installs from the
# packaged data without a distribution, and the desktop files are in place.
# Skips (77) when the package was not built: cmake --build build --target package.
set -euo pipefail
build_dir=$1
deb=$(ls "$build_dir"/vanto_*.deb 2>/dev/null | head -n 1 || true)
if [ -z "$deb" ]; then
  echo "SKIP: no package in $build_dir (cmake --build $build_dir --target package builds it)"
  exit 77
fi
if ! command -v dpkg-deb >/dev/null; then
  echo "SKIP: dpkg-deb is not installed"
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
dpkg-deb -x "$deb" "$root"

for file in usr/bin/vgraph usr/bin/vanto usr/bin/vanto-draw usr/bin/vsetup usr/share/vanto/1.VDF usr/share/vanto/FILES.LST \
            usr/share/vanto/decision.dtf usr/share/applications/vanto-graph.desktop \
            usr/share/icons/hicolor/scalable/apps/vanto.svg usr/share/doc/vanto/copyright \
            usr/bin/vanto-patientdb usr/share/dbus-1/interfaces/org.vanto.PatientData.xml \
            usr/share/man/man1/vanto-patientdb.1.gz; do
  [ -e "$root/$file" ] || { echo "missing in the package: /$file"; exit 1; }
done
grep -qx 'Exec=vgraph' "$root/usr/share/applications/vanto-graph.desktop"

export HOME=$scratch/home XDG_DATA_HOME=$scratch/data XDG_CONFIG_HOME=$scratch/config
export VANTO_INI=$scratch/config/vanto/vanto.ini QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"
"$root/usr/bin/vanto" --installed "$root/usr/share/vanto" check "$root/usr/share/vanto/1.VDF" > "$scratch/check.txt"
grep -q . "$scratch/check.txt"
# Without an installation the packaged configuration files are used.
"$root/usr/bin/vanto" analyse "$root/usr/share/vanto/1.VDF" > "$scratch/analyse.txt"
grep -qi "work effect index" "$scratch/analyse.txt"
# A subcommand that draws runs through vanto-draw beside vanto.
"$root/usr/bin/vanto" report "$root/usr/share/vanto/1.VDF" -o "$scratch/report.pdf" > /dev/null
head -c 5 "$scratch/report.pdf" | grep -q '%PDF-'

# The packaged patient database keeps its patients.
"$root/usr/bin/vanto-patientdb" add HPX1 "Jane Doe" --db "$scratch/patients.sqlite"
"$root/usr/bin/vanto-patientdb" list --db "$scratch/patients.sqlite" | grep -q $'^HPX1\tJane Doe'

# vsetup from the package: the packaged data folder is its distribution.
(cd "$scratch" && "$root/usr/bin/vsetup" --target "$scratch/VANTO")
for file in 1.VDF decision.dtf da1.vda; do
  [ -e "$scratch/VANTO/$file" ] || { echo "vsetup did not install $file"; exit 1; }
done
grep -q "installed=$scratch/VANTO" "$VANTO_INI"
[ -e "$XDG_DATA_HOME/applications/vanto-graph.desktop" ]
echo "package checked: $deb"
