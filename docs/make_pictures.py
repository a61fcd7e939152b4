#!/usr/bin/python3
"""Makes the pictures of docs/user-guide.md into docs/images/ (./dev.sh docs).

Runs the sandbox host (build/win64/bin/qvxhost.exe, built beforehand) with the
demo layout and the scenario script docs/pictures.qvs in a folder of its own,
under a display of its own (the launcher starts an Xvfb of a fixed size when
DISPLAY is unset), so the pictures never depend on the caller's screen. The
script announces every picture with a line "picture dialog|host|whole NAME.png"
after printing the dialog's and the host window's rectangles; each screenshot
(of the dialog with the host window or with an open menu) is then cropped to
the dialog or the host window, or kept whole, and written
into docs/images/, which afterwards holds exactly the pictures the script
made. Pillow (Debian's python3-pil) reads and writes the PNGs.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HOST = os.path.join(ROOT, "build", "win64", "bin", "qvxhost.exe")
LAUNCHER = os.path.join(ROOT, "cmake", "wine-run")
SCRIPT = os.path.join(ROOT, "docs", "pictures.qvs")
IMAGES = os.path.join(ROOT, "docs", "images")
HOST_ARGS = ["--demo", "--workarea", "560x400"]

RECT = re.compile(r"^(dialog|window) x=(-?\d+) y=(-?\d+) w=(\d+) h=(\d+)\b")
PICTURE = re.compile(r"^picture (dialog|host|whole) ([A-Za-z0-9_.-]+\.png)$")


def fail(text):
    sys.exit("make_pictures: " + text)


def run_script(work):
    shutil.copy(SCRIPT, work)
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    result = subprocess.run([LAUNCHER, HOST, *HOST_ARGS, "--script", "pictures.qvs"],
                            cwd=work, env=env, capture_output=True, text=True)
    if result.returncode != 0:
        sys.stderr.write(result.stdout + result.stderr)
        fail("the picture script failed (status %d)" % result.returncode)
    return result.stdout.replace("\r\n", "\n").split("\n")


def pictures(lines):
    """(name, kind, dialog rectangle, host window rectangle) of each picture."""
    rects = {}
    for line in lines:
        match = RECT.match(line)
        if match:
            rects[match.group(1)] = tuple(int(v) for v in match.group(2, 3, 4, 5))
            continue
        match = PICTURE.match(line)
        if match:
            if "dialog" not in rects or "window" not in rects:
                fail("picture %s is not preceded by print dialog and print window" % match.group(2))
            yield match.group(2), match.group(1), rects["dialog"], rects["window"]


def crop(source, kind, dialog, window):
    image = Image.open(source)
    image.load()
    if kind == "whole":
        return image
    # The screenshot is the smallest screen rectangle holding both windows.
    left = min(dialog[0], window[0])
    top = min(dialog[1], window[1])
    x, y, w, h = dialog if kind == "dialog" else window
    return image.crop((x - left, y - top, x - left + w, y - top + h))


def main():
    if not os.path.isfile(HOST):
        fail("the sandbox host is not built yet (./dev.sh build win64)")
    with tempfile.TemporaryDirectory(prefix="varnel-pictures-") as work:
        made = []
        for name, kind, dialog, window in pictures(run_script(work)):
            made.append((name, crop(os.path.join(work, name), kind, dialog, window)))
        if not made:
            fail("the picture script announced no picture")
        taken = set(re.findall(r'^\s*(?:screenshot|tree\s.*\spicture)\s+"([^"]+\.png)"\s*$',
                               open(SCRIPT, encoding="utf-8").read(), re.MULTILINE))
        unannounced = taken - {name for name, _ in made}
        if unannounced:
            fail("pictures taken but not announced: " + ", ".join(sorted(unannounced)))
        os.makedirs(IMAGES, exist_ok=True)
        for old in os.listdir(IMAGES):
            if old.endswith(".png"):
                os.remove(os.path.join(IMAGES, old))
        for name, image in made:
            # A palette keeps the flat interface pictures small; Pillow writes
            # no time stamp, so the same pixels give the same file.
            image.convert("RGB").quantize(colors=256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE).save(
                os.path.join(IMAGES, name), optimize=True)
            print("docs/images/" + name)


if __name__ == "__main__":
    main()
