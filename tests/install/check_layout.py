#!/usr/bin/env python3
"""Checks an installed tree (a DESTDIR, or a package unpacked into a scratch
root): every file the menu entry and the AppStream metadata name is where
they say, the icons have the sizes their folders promise, the manual names
every option the game offers, and the assets are there.

  check_layout.py ROOT PREFIX BINDIR ASSETS
e.g. /tmp/x/root /usr/local bin share/pelmora (BINDIR and ASSETS under PREFIX).
Prints one line per fault and exits 1 when there is any.
"""
import configparser
import gzip
import os
import re
import shutil
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET

faults = []


def fault(text):
    faults.append(text)
    print("FAULT: " + text)


def png_size(path):
    with open(path, "rb") as fh:
        head = fh.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def main():
    root, prefix, bindir, assets = sys.argv[1], sys.argv[2].lstrip("/"), sys.argv[3], sys.argv[4]
    usr = os.path.join(root, prefix)
    bin_dir = os.path.join(usr, bindir)
    share = os.path.join(usr, "share")
    apps = os.path.join(share, "applications")

    # the AppStream metadata: valid, and naming the menu entry and the binary
    metainfo = os.path.join(share, "metainfo", "com.pelmora.match3.metainfo.xml")
    if not os.path.isfile(metainfo):
        fault("no metadata at " + metainfo)
        return
    if shutil.which("appstreamcli"):
        r = subprocess.run(["appstreamcli", "validate", "--no-net", "--pedantic", metainfo],
                           capture_output=True, text=True)
        if r.returncode != 0:
            fault("appstreamcli validate: " + r.stdout + r.stderr)
    component = ET.parse(metainfo).getroot()
    desktop_ids = [l.text for l in component.findall("launchable") if l.get("type") == "desktop-id"]
    if not desktop_ids:
        fault("the metadata names no menu entry")
    binaries = [b.text for b in component.findall("provides/binary")]
    if not binaries:
        fault("the metadata names no binary")
    for name in binaries:
        exe = os.path.join(bin_dir, name)
        if not (os.path.isfile(exe) and os.access(exe, os.X_OK)):
            fault(f"the metadata's binary {name} is not an executable in {prefix}/{bindir}")

    for desktop_id in desktop_ids:
        entry = os.path.join(apps, desktop_id)
        if not os.path.isfile(entry):
            fault(f"the metadata's menu entry {desktop_id} is not in {apps}")
            continue
        if shutil.which("desktop-file-validate"):
            r = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
            if r.returncode != 0 or r.stdout.strip():
                fault("desktop-file-validate: " + r.stdout + r.stderr)
        ini = configparser.ConfigParser(interpolation=None)
        ini.optionxform = str
        ini.read(entry)
        d = ini["Desktop Entry"]
        for key in ("Exec", "TryExec"):
            name = d.get(key, "").split()[0] if d.get(key) else ""
            exe = os.path.join(bin_dir, name)
            if not name or not (os.path.isfile(exe) and os.access(exe, os.X_OK)):
                fault(f"the menu entry's {key}={d.get(key)} is not an executable in {prefix}/{bindir}")
        icon = d.get("Icon", "")
        hicolor = os.path.join(share, "icons", "hicolor")
        if not os.path.isfile(os.path.join(hicolor, "scalable", "apps", icon + ".svg")):
            fault(f"no scalable icon {icon}.svg")
        sizes = []
        for folder in sorted(os.listdir(hicolor)) if os.path.isdir(hicolor) else []:
            m = re.fullmatch(r"(\d+)x(\d+)", folder)
            if not m:
                continue
            png = os.path.join(hicolor, folder, "apps", icon + ".png")
            if not os.path.isfile(png):
                fault(f"{folder} holds no {icon}.png")
                continue
            if png_size(png) != (int(m.group(1)), int(m.group(2))):
                fault(f"{folder}/apps/{icon}.png is {png_size(png)}")
            sizes.append(int(m.group(1)))
        for needed in (16, 32, 48, 64, 128, 256):
            if needed not in sizes:
                fault(f"no {needed}x{needed} icon")

    # the manual: every option of --help is described
    man = os.path.join(share, "man", "man6", "pelmora.6")
    text = None
    if os.path.isfile(man):
        text = open(man, encoding="utf-8").read()
    elif os.path.isfile(man + ".gz"):
        text = gzip.open(man + ".gz", "rt", encoding="utf-8").read()
    else:
        fault("no manual page pelmora.6")
    exe = os.path.join(bin_dir, "pelmora")
    if text is not None and os.path.isfile(exe):
        helptext = subprocess.run([exe, "--help"], capture_output=True, text=True).stdout
        for option in re.findall(r"^  --([a-z-]+)", helptext, re.M):
            if "\\-\\-" + option.replace("-", "\\-") not in text:
                fault(f"the manual does not describe --{option}")

    # the assets the game reads
    for asset in ("Maps/1", "Maps/720", "Maps/classic", "art", "sounds", "figures"):
        if not os.path.exists(os.path.join(usr, assets, asset)):
            fault(f"no {prefix}/{assets}/{asset}")


if __name__ == "__main__":
    main()
    sys.exit(1 if faults else 0)
