#!/usr/bin/env python3
"""Reads `tmux capture-pane -p -e -N` output and tells the colours of cells.

  cells.py at ROW COL        one cell (1-based): ch=X fg=NAME bg=NAME bold=0|1 blink=0|1,
                             then " reverse=1" where reverse video is on
  cells.py text ROW COL LEN  the characters of LEN cells from ROW, COL
  cells.py dump              every cell that holds something, one per line

Colours are the terminal's own numbers by name (black red green yellow blue
magenta cyan white, bright... for 8-15), a number above 15, or "default".
The SGR state runs on from one line to the next, as tmux writes it. A cell
past the end of what tmux reports (cleared space) is "missing". Characters
drawn with the VT100 line-drawing set (shift out, or ESC ( 0) are given as
the Unicode line characters they show.
"""
import re
import sys

NAMES = ["black", "red", "green", "yellow", "blue", "magenta", "cyan", "white"]
ESCAPE = re.compile(r"\x1b(\[[0-9;:?]*[@-~]|[()][0-9A-Za-z]|[@-Z\\-_])")
LINE_DRAWING = {
    "j": "┘", "k": "┐", "l": "┌", "m": "└", "n": "┼", "q": "─", "t": "├",
    "u": "┤", "v": "┴", "w": "┬", "x": "│", "`": "◆", "a": "▒", "f": "°",
    "g": "±", "~": "·", "0": "█", "y": "≤", "z": "≥", "{": "π", "}": "£",
}


def colour_name(value):
    if value is None:
        return "default"
    if isinstance(value, int) and value < 8:
        return NAMES[value]
    if isinstance(value, int) and value < 16:
        return "bright" + NAMES[value - 8]
    return str(value)


class State:
    def __init__(self):
        self.reset()

    def reset(self):
        self.fg = None
        self.bg = None
        self.bold = False
        self.blink = False
        self.reverse = False

    def apply(self, params):
        codes = [int(p) if p else 0 for p in re.split("[;:]", params)] if params else [0]
        i = 0
        while i < len(codes):
            code = codes[i]
            if code == 0:
                self.reset()
            elif code == 1:
                self.bold = True
            elif code == 22:
                self.bold = False
            elif code in (5, 6):
                self.blink = True
            elif code == 25:
                self.blink = False
            elif code == 7:
                self.reverse = True
            elif code == 27:
                self.reverse = False
            elif 30 <= code <= 37:
                self.fg = code - 30
            elif code == 39:
                self.fg = None
            elif 40 <= code <= 47:
                self.bg = code - 40
            elif code == 49:
                self.bg = None
            elif 90 <= code <= 97:
                self.fg = code - 90 + 8
            elif 100 <= code <= 107:
                self.bg = code - 100 + 8
            elif code in (38, 48) and i + 1 < len(codes):
                if codes[i + 1] == 5 and i + 2 < len(codes):
                    value = codes[i + 2]
                    i += 2
                elif codes[i + 1] == 2 and i + 4 < len(codes):
                    value = "#%02x%02x%02x" % tuple(codes[i + 2:i + 5])
                    i += 4
                else:
                    value = None
                    i += 1
                if code == 38:
                    self.fg = value
                else:
                    self.bg = value
            i += 1


def parse(text):
    """Returns rows of cells; each cell is (char, fg, bg, bold, blink)."""
    state = State()
    # tmux marks line-drawing cells with shift out and shift in.
    charsets = {"(": "B", ")": "0"}
    shifted = False
    rows = []
    for line in text.split("\n"):
        cells = []
        pos = 0
        while pos < len(line):
            match = ESCAPE.match(line, pos)
            if match:
                sequence = match.group(1)
                if sequence.startswith("[") and sequence.endswith("m"):
                    state.apply(sequence[1:-1])
                elif sequence[0] in "()":
                    charsets[sequence[0]] = sequence[1:]
                pos = match.end()
                continue
            char = line[pos]
            if char in "\x0e\x0f":
                shifted = char == "\x0e"
                pos += 1
                continue
            if charsets[")" if shifted else "("] == "0":
                char = LINE_DRAWING.get(char, char)
            fg, bg = state.fg, state.bg
            if state.reverse:
                fg, bg = bg, fg
            cells.append((char, fg, bg, state.bold, state.blink, state.reverse))
            pos += 1
        rows.append(cells)
    return rows


def describe(cell):
    if cell is None:
        return "ch= fg=missing bg=missing bold=0 blink=0"
    char, fg, bg, bold, blink, reverse = cell
    # Reverse is named only where it is on: colour terminals never get it.
    return "ch=%s fg=%s bg=%s bold=%d blink=%d%s" % (
        char, colour_name(fg), colour_name(bg), bold, blink, " reverse=1" if reverse else "")


def main():
    rows = parse(sys.stdin.read())
    if len(sys.argv) == 4 and sys.argv[1] == "at":
        row, column = int(sys.argv[2]), int(sys.argv[3])
        cells = rows[row - 1] if 0 < row <= len(rows) else []
        print(describe(cells[column - 1] if 0 < column <= len(cells) else None))
    elif len(sys.argv) == 5 and sys.argv[1] == "text":
        row, column, length = int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
        cells = rows[row - 1] if 0 < row <= len(rows) else []
        chars = [cell[0] for cell in cells[column - 1:column - 1 + length]]
        print("".join(chars).ljust(length))
    elif len(sys.argv) == 2 and sys.argv[1] == "dump":
        for r, cells in enumerate(rows, 1):
            for c, cell in enumerate(cells, 1):
                print("%d %d %s" % (r, c, describe(cell)))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
