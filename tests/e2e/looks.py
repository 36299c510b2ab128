"""What a person can read off a screenshot: contrast between colours, and whether a text is
cut by the edge of its box. Also private font sets, so that the program sees exactly one
Japanese face while the machine's fonts stay as they are."""

import os
import subprocess

from harness import ARTIFACTS
from program import extents

HERE = os.path.dirname(os.path.abspath(__file__))
FONTS = os.environ.get("MAKIMAKIN_E2E_FONTS", os.path.join(HERE, "fonts"))
LATIN_FONTS = "fonts-dejavu-core"


def luminance(rgb):
    """Relative luminance of an sRGB colour."""
    def linear(channel):
        c = channel / 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(first, second):
    """Contrast ratio of two colours, 1 to 21."""
    light, dark = sorted((luminance(first), luminance(second)), reverse=True)
    return (light + 0.05) / (dark + 0.05)


def box_pixels(shot, box):
    x, y, width, height = box
    return {(i, j): shot.pixel(x + i, y + j) for j in range(height) for i in range(width)}


def ink(shot, box, background):
    """The points of a box whose colour differs from its background, relative to the box."""
    return {point for point, colour in box_pixels(shot, box).items() if colour != background}


def text_colour(shot, box, background):
    """The colour of a text's strokes: of its pixels, the one farthest from the background
    (the rest is anti-aliasing)."""
    colours = set(box_pixels(shot, box).values()) - {background}
    return max(colours, key=lambda colour: contrast(colour, background)) if colours else None


def inner_box(accessible, inset):
    x, y, width, height = extents(accessible)
    return x + inset, y + inset, width - 2 * inset, height - 2 * inset


def font_set(packages):
    """A fontconfig configuration holding only the fonts of the given Debian packages
    (unpacked into the build tree by fonts.sh, downloaded once) and a Latin face, with its own
    cache. Returns the environment that makes the program use it."""
    wanted = [*packages, LATIN_FONTS]
    subprocess.run(["bash", os.path.join(HERE, "fonts.sh"), FONTS, *wanted], check=True,
                   timeout=900)
    name = "+".join(packages) or "latin-only"
    folder = os.path.join(FONTS, "sets", name)
    os.makedirs(folder, exist_ok=True)
    config = os.path.join(folder, "fonts.conf")
    dirs = "".join(f"<dir>{os.path.join(FONTS, package)}</dir>" for package in wanted)
    with open(config, "w", encoding="utf-8") as file:
        file.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n'
                   f"<fontconfig>{dirs}<cachedir>{os.path.join(folder, 'cache')}</cachedir>"
                   "</fontconfig>\n")
    return {"FONTCONFIG_FILE": config}


def keep_screenshot(desktop, name, box):
    """Saves the given part of the screen with the artifacts, for a person to look at."""
    folder = os.environ.get("MAKIMAKIN_E2E_SCREENS", os.path.join(ARTIFACTS, "screens"))
    os.makedirs(folder, exist_ok=True)
    x, y, width, height = box
    path = os.path.join(folder, f"{name}.png")
    desktop.run(["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}", path])
    return path
