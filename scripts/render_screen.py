#!/usr/bin/python3
"""Renders `tmux capture-pane -p -e -N` output (on stdin) as a PNG picture of
the terminal, cell by cell in the colours the terminal was told to use.

  render_screen.py OUT.png [ROW COLUMN]
With ROW and COLUMN (1-based), the terminal's cursor on view there: a
magenta block, the cell's character on it in the cell's background colour,
as xterm draws its cursor in the marker's colour.
Needs Debian's python3-pil and fonts-dejavu-core.
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
import cells  # noqa: E402  the same SGR reader the end-to-end tests use

PALETTE = [(0, 0, 0), (170, 0, 0), (0, 170, 0), (170, 85, 0), (0, 0, 170), (170, 0, 170),
           (0, 170, 170), (170, 170, 170), (85, 85, 85), (255, 85, 85), (85, 255, 85),
           (255, 255, 85), (85, 85, 255), (255, 85, 255), (85, 255, 255), (255, 255, 255)]
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"


def colour(value, fallback):
    if isinstance(value, int) and value < 16:
        return PALETTE[value]
    return fallback


def main():
    rows = cells.parse(sys.stdin.read())[:25]
    font = ImageFont.truetype(FONT, 16)
    width, height = 10, 20
    # tmux leaves out cells that were only cleared; the program clears in blue.
    image = Image.new("RGB", (80 * width, 25 * height), PALETTE[4])
    draw = ImageDraw.Draw(image)
    cursor = (int(sys.argv[2]) - 1, int(sys.argv[3]) - 1) if len(sys.argv) > 3 else None
    for r, row in enumerate(rows):
        for c, (char, fg, bg, bold, _blink, *_) in enumerate(row[:80]):
            if bold and isinstance(fg, int) and fg < 8:
                fg += 8
            x, y = c * width, r * height
            fill, ink = colour(bg, PALETTE[0]), colour(fg, PALETTE[7])
            if (r, c) == cursor:
                fill, ink = PALETTE[13], fill
            draw.rectangle([x, y, x + width - 1, y + height - 1], fill=fill)
            draw.text((x, y + 1), char, font=font, fill=ink)
    image.save(sys.argv[1])


if __name__ == "__main__":
    main()
